/*
 * Lays out one row of the account page: icon, title, content and, for a row with a tap handler, an
 * arrow. The public constructor passes a standard height to the protected one, which does the
 * building. It keeps the row in line_, so that addTips can append a sign at its end later.
 */
#include "app/account/AccountInfoPhoneCell.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kIconGap = 5;
constexpr int kContentGap = 10;
constexpr QSize kArrow(8, 16);

}  // namespace

AccountInfoPhoneCell::AccountInfoPhoneCell(const QString& image, const QString& title, const QString& content,
                                           Work onTap)
    : AccountInfoPhoneCell(image, title, content, std::move(onTap), scaled(44)) {}

AccountInfoPhoneCell::AccountInfoPhoneCell(const QString& image, const QString& title, const QString& content,
                                           Work onTap, int height)
    : Tappable(nullptr, std::move(onTap)), contentLabel_(label(content, rowType(), kSecondary)) {
    Label* titleLabel = label(title, rowType());
    // The title may not shrink below its own text, so a long content is what gives way.
    titleLabel->setMinimumWidth(titleLabel->sizeHint().width());
    Box* lead = row({ui::icon(image, scaled(18)), titleLabel}, kIconGap);
    line_ = listRow({grow(row({lead, grow(contentLabel_)}, kContentGap))}, height);
    setContent(line_);
    withoutHighlight();
    // This reads the member, because the parameter of the same name has been moved from by now.
    if (this->onTap)
        line_->add(new ImageView("arrow-right", {scaled(kArrow.width()), scaled(kArrow.height())}));
    else
        setFocusPolicy(Qt::NoFocus);
}

void AccountInfoPhoneCell::addTips(const QString& name, Work onTap) {
    // The sign is small; the finger gets a touch's room around it.
    constexpr int kTouch = 40;
    auto* tips = new Tappable(row({centred(ui::icon("help", scaled(15), kRed))}), std::move(onTap));
    tips->setFixedSize(kTouch, kTouch);
    tips->setAccessibleName(name);
    line_->add(tips);
}

}  // namespace vantelo
