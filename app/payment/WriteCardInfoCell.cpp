#include "app/payment/WriteCardInfoCell.h"

#include "platform/ui/Label.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kContentLeft = 135;
constexpr int kSideMargin = 15;
constexpr int kHeight = 50;

}  // namespace

WriteCardInfoCell::WriteCardInfoCell(const QString& title, QWidget* content, QWidget* sendMessageBtn)
    : Box(QBoxLayout::LeftToRight, {}, 0) {
    Label* titleLabel = label(title, scaled(14));
    titleLabel->setFixedWidth(scaled(kContentLeft) - kSideMargin);
    content->setFont(titleLabel->font());
    content->setAccessibleName(title);
    add(titleLabel)->add(grow(content))->padded(kSideMargin, 0)->withHeight(qRound(kHeight * autoSizeScaleY()));
    if (sendMessageBtn) add(space(6))->add(sendMessageBtn);
}

}  // namespace vantelo
