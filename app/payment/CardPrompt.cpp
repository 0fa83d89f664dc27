#include "app/payment/CardPrompt.h"

#include <QPainter>

#include "platform/ui/ImageView.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr Duration kPass = 1800ms;
constexpr Duration kFrame = 30ms;
constexpr QSizeF kCardSize(132, 84);
constexpr QSizeF kReaderSize(128, 192);
// The card rests in the middle of the strip. Its centre runs 56 points under the bar, from x 10 to the right edge of
// its resting place, plus half its width, plus 100.
constexpr double kPathY = 56;
constexpr double kPathStart = 10;
constexpr double kPathBeyond = 100;
// The card passes through the slot along the reader's top: this much of it stands out above the reader.
constexpr double kStanding = 0.6 * kCardSize.height();
constexpr double kReaderTop = kPathY - kCardSize.height() / 2 + kStanding;
constexpr int kBottomGap = 16;

}  // namespace

CardPrompt::CardPrompt() {
    setFixedHeight(qRound(kReaderTop + kReaderSize.height()) + kBottomGap);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CardPrompt::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double restRight = (width() + kCardSize.width()) / 2;
    const double pathEnd = restRight + kCardSize.width() / 2 + kPathBeyond;
    const double share = 1.0 * (Clock::elapsed() % kPass) / kPass;
    const QPointF centre(kPathStart + share * (pathEnd - kPathStart), kPathY);
    drawImage(painter, {centre - QPointF(kCardSize.width(), kCardSize.height()) / 2, kCardSize}, "moveCard");
    drawImage(painter, {QPointF((width() - kReaderSize.width()) / 2, kReaderTop), kReaderSize}, "renkol");

    // Each frame asks for the next, so a picture that is not drawn costs nothing.
    if (!nextFrame_.isActive()) nextFrame_ = RunLoop::main().after(*this, kFrame, [this] { update(); });
}

}  // namespace vantelo
