#include "app/payment/CardPrompt.h"

#include <QPainter>

#include "platform/ui/ImageView.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr Duration kPass = 1800ms;
constexpr Duration kFrame = 30ms;
constexpr QSizeF kCardSize(132, 84);
// The card rests in the middle of the strip. Its centre runs 56 points under the bar, from x 10 to the right edge of
// its resting place, plus half its width, plus 100.
constexpr double kPathY = 56;
constexpr double kPathStart = 10;
constexpr double kPathBeyond = 100;

}  // namespace

CardPrompt::CardPrompt() {
    setFixedHeight(2 * kPathY);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CardPrompt::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double restRight = (width() + kCardSize.width()) / 2;
    const double pathEnd = restRight + kCardSize.width() / 2 + kPathBeyond;
    const double share = 1.0 * (Clock::elapsed() % kPass) / kPass;
    const QPointF centre(kPathStart + share * (pathEnd - kPathStart), kPathY);
    drawImage(painter, {centre - QPointF(kCardSize.width(), kCardSize.height()) / 2, kCardSize}, "moveCard");

    // Each frame asks for the next, so a picture that is not drawn costs nothing.
    if (!nextFrame_.isActive()) nextFrame_ = RunLoop::main().after(*this, kFrame, [this] { update(); });
}

}  // namespace vantelo
