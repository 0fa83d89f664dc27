/*
 * Builds a page with an optional chosen bank at the top and a table of names under a prompt. setUp
 * creates the table and gives it callbacks that look into names_ when the table asks, so the list
 * may be filled later, as when a server answers. showNames works on that table and therefore has
 * to come after setUp. A tap goes to the derived class through didPick.
 */
#include "app/account/PickerViewController.h"

#include "platform/ui/Kit.h"
#include "platform/ui/TableView.h"

namespace vantelo {

using namespace ui;

namespace {

int headerHeight() {
    return scaled(30);
}

int rowHeight() {
    return scaled(44);
}

QWidget* header(const QString& text) {
    return row({label(text, scaled(14), kGrey)})->padded(kMargin, 0)->withHeight(headerHeight());
}

// A long branch name wraps within the row's height.
QWidget* nameLine(const QString& name) {
    return row({grow(label(name, scaled(14))->wrapped())})->padded(kMargin, 0);
}

QWidget* nameRow(const QString& name) {
    return column({grow(nameLine(name)), rule({.left = kMargin, .right = kMargin})}, 0)
        ->filled(kWhite)
        ->withHeight(rowHeight());
}

}  // namespace

void PickerViewController::setUp(const QString& title, const QString& prompt, const QString& chosenBank) {
    addleftAndTitle(title);
    table_ = new TableView;
    table_->rowCount = [this](int) { return static_cast<int>(names_->size()); };
    table_->rowHeight = [](IndexPath) { return rowHeight(); };
    table_->cell = [this](IndexPath index) { return nameRow((*names_)[index.row]); };
    // The row number is the position in names_, so a derived class can look up its own record by
    // it while both keep the same order.
    table_->onSelect = [this](IndexPath index) { didPick(index.row); };

    Box* content = column({}, 0);
    if (!chosenBank.isEmpty())
        content->add(header("您选择的收款行"))
            ->add(row({nameLine(chosenBank)})->filled(kWhite)->withHeight(rowHeight()));
    // The list's one header stays in sight above the rows, as a plain list's does.
    setContent(content->add(header(prompt))->add(grow(table_)));
}

void PickerViewController::showNames(const QStringList& names) {
    table_->reloadData(names_, names);
}

}  // namespace vantelo
