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
constexpr int kHintHeight = 44;

}  // namespace

CardPrompt::CardPrompt() {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CardPrompt::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillRounded(painter, rect(), kWhite, kRadius);

    // The card's upper half stands out of the slot along the reader's top.
    const double top = (height() - kHintHeight - kReaderSize.height() + kCardSize.height() / 2) / 2 + kGap;
    const double share = 1.0 * (Clock::elapsed() % kPass) / kPass;
    const QPointF card(share * (width() + kCardSize.width()) - kCardSize.width(), top - kCardSize.height() * 0.6);
    drawImage(painter, {card, kCardSize}, "moveCard");
    drawImage(painter, {QPointF((width() - kReaderSize.width()) / 2, top), kReaderSize}, "renkol");

    painter.setFont(ui::font(kCaption));
    painter.setPen(kSecondary);
    painter.drawText(rect().adjusted(0, height() - kHintHeight, 0, 0), Qt::AlignCenter,
                     "芯片卡插入卡槽，磁条卡匀速刷过");

    // Each frame asks for the next, so a picture that is not drawn costs nothing.
    if (!nextFrame_.isActive()) nextFrame_ = RunLoop::main().after(*this, kFrame, [this] { update(); });
}

}  // namespace vantelo
