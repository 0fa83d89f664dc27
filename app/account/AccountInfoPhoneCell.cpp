#include "app/account/AccountInfoPhoneCell.h"

namespace vantelo {

using namespace ui;

AccountInfoPhoneCell::AccountInfoPhoneCell(const QString& image, const QString& title, const QString& content,
                                           Work onTap)
    : Tappable(nullptr, std::move(onTap)), contentLabel_(label(content, 14, kSecondary)->rightAligned()) {
    Label* titleLabel = label(title);
    titleLabel->setMinimumWidth(titleLabel->sizeHint().width());
    line_ = listRow({ui::icon(image), titleLabel, grow(contentLabel_)});
    setContent(line_);
    if (this->onTap)
        line_->add(ui::icon("chevron_right", 20, kGrey));
    else
        setFocusPolicy(Qt::NoFocus);
}

void AccountInfoPhoneCell::addTips(const QString& name, Work onTap) {
    contentLabel_->colored(kRed);
    auto* tips = new Tappable(row({ui::icon("help", 20, kRed)}), std::move(onTap));
    tips->setAccessibleName(name);
    line_->add(tips);
}

}  // namespace vantelo
