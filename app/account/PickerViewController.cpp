#include "app/account/PickerViewController.h"

#include "app/account/PickerBankCodes.h"
#include "app/shell/BankBadge.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TableView.h"

namespace vantelo {

using namespace ui;

namespace {

QWidget* header(const QString& text) {
    return row({label(text, scaled(12), kGrey)})->padded(kMargin, 0)->withHeight(scaled(30));
}

QWidget* nameRow(QWidget* emblem, const QString& name) {
    Box* line = row({})->padded(kMargin, 0)->withHeight(scaled(44) - 1);
    if (emblem) line->add(emblem);
    return column({line->add(grow(label(name, scaled(14))->wrapped())), separator()}, 0)->filled(kWhite);
}

}  // namespace

void PickerViewController::setUp(const QString& title, const QString& prompt, const QString& chosenBank) {
    addleftAndTitle(title);
    table_ = new TableView;
    table_->rowCount = [this](int) { return static_cast<int>(names_.size()); };
    table_->rowHeight = [](IndexPath) { return scaled(44); };
    table_->cell = [this](IndexPath index) { return nameRow(emblem(index.row), names_[index.row]); };
    table_->onSelect = [this](IndexPath index) { didPick(index.row); };

    Box* content = column({}, 0);
    if (!chosenBank.isEmpty()) content->add(header("您选择的收款行"))->add(nameRow(badgeOf(chosenBank), chosenBank));
    setContent(content->add(header(prompt))->add(grow(table_)));
}

void PickerViewController::showNames(const QStringList& names) {
    names_ = names;
    table_->reloadData();
}

QWidget* PickerViewController::badgeOf(const QString& bank) {
    // The badges know this one bank under its other code.
    const QString code = PickerBankCodes::codeOf(bank);
    return new BankBadge(code == u"CGB" ? "GDB" : code, 32);
}

}  // namespace vantelo
