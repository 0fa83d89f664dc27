#include "app/payment/CardPrompt.h"

#include <QPainter>

#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr Duration kPass = 1800ms;
constexpr Duration kFrame = 30ms;
constexpr QSizeF kCardSize(132, 84);
constexpr QSizeF kReaderSize(128, 192);

}  // namespace

CardPrompt::CardPrompt(std::optional<QPointF> start) : start_(start) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CardPrompt::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillRounded(painter, rect(), kWhite, kRadius);

    // The card stands out of the slot along the reader's top.
    const double standing = kCardSize.height() * 0.6;
    const QPointF half(kCardSize.width() / 2, kCardSize.height() / 2);
    const double top = start_ ? start_->y() - half.y() + standing : (height() - kReaderSize.height() + standing) / 2;
    const double fromX = start_ ? start_->x() : -half.x();
    const double share = 1.0 * (Clock::elapsed() % kPass) / kPass;
    const QPointF centre(fromX + share * (width() + half.x() - fromX), top - standing + half.y());
    drawImage(painter, {centre - half, kCardSize}, "moveCard");
    drawImage(painter, {QPointF((width() - kReaderSize.width()) / 2, top), kReaderSize}, "renkol");

    // Each frame asks for the next, so a picture that is not drawn costs nothing.
    if (!nextFrame_.isActive()) nextFrame_ = RunLoop::main().after(*this, kFrame, [this] { update(); });
}

}  // namespace vantelo
