/*
 * Builds the menu rows from a few shared parts: each factory lays out its items and hands them to
 * the one private constructor, which sets height and tap behaviour.
 */
#include "app/account/ModifyAccountInfoCell.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kValueGap = 5;
constexpr int kReasonWidth = 130;

Label* title(const QString& text) {
    Label* label = ui::label(text, rowType());
    // A title keeps its natural width up to 130 scaled points; a longer one may be squeezed down
    // to that, which leaves room for the reason beside it.
    label->setMinimumWidth(std::min(label->sizeHint().width(), scaled(kReasonWidth)));
    return label;
}

QWidget* disclosure() {
    return icon("chevron_right", 20, kGrey);
}

}  // namespace

ModifyAccountInfoCell::ModifyAccountInfoCell(const Items& items, Work onTap) : Tappable(nullptr, std::move(onTap)) {
    setContent(listRow(items, scaled(44)));
    withoutHighlight();
    // Reads the member, since the parameter of the same name has been moved from. A row without an
    // action is skipped by the keyboard.
    if (!this->onTap) setFocusPolicy(Qt::NoFocus);
}

ModifyAccountInfoCell* ModifyAccountInfoCell::menu(const QString& text, Work onTap) {
    return new ModifyAccountInfoCell({title(text), stretch(), disclosure()}, std::move(onTap));
}

ModifyAccountInfoCell* ModifyAccountInfoCell::value(const QString& text, const QString& value) {
    return new ModifyAccountInfoCell(
        {grow(row({title(text), label(value, rowType(), kSecondary), stretch()}, kValueGap))}, {});
}

ModifyAccountInfoCell* ModifyAccountInfoCell::bill(const QString& text, const QString& reason, Work onTap) {
    Items items{title(text), grow(label(reason, rowType())->wrapped()->rightAligned())};
    if (onTap) items.push_back(disclosure());
    return new ModifyAccountInfoCell(items, std::move(onTap));
}

}  // namespace vantelo
