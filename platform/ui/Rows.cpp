#include "platform/ui/Rows.h"

#include "platform/ui/ImageView.h"

namespace vantelo::ui {
namespace {

constexpr int kFormTitleWidth = 76;

Label* uncut(Label* title, int leastWidth = 0) {
    title->setMinimumWidth(std::max(leastWidth, title->sizeHint().width()));
    return title;
}

}  // namespace

Box* listRow(const Items& items, int height) {
    constexpr int kPadding = 6;
    Box* line = row(items)->padded(kMargin, kPadding);
    // A strut, unlike a minimum height, lets wrapped text make the row taller.
    static_cast<QBoxLayout*>(line->layout())->addStrut(std::max(0, height - 2 * kPadding));
    return line;
}

Box* formRow(const QString& title, QWidget* field, QWidget* accessory) {
    if (field->accessibleName().isEmpty()) field->setAccessibleName(title);
    Box* line = listRow({uncut(label(title, rowType()), kFormTitleWidth), grow(field)});
    return accessory ? line->add(accessory) : line;
}

Box* valueRow(const QString& title, Label* value) {
    return listRow({uncut(label(title, rowType(), kSecondary)), grow(value->rightAligned())});
}

Box* valueRow(const QString& title, const QString& value) {
    return valueRow(title, label(value, rowType())->wrapped());
}

Tappable* menuRow(const QString& image, const QString& title, Work onTap, Label* value) {
    Box* line = listRow({});
    if (!image.isEmpty()) line->add(icon(image));
    line->add(uncut(label(title, rowType())))
        ->add(value ? grow(value->rightAligned()) : stretch())
        ->add(icon("chevron_right", 20, kGrey));
    return new Tappable(line, std::move(onTap));
}

}  // namespace vantelo::ui
