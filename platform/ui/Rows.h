#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Tappable.h"

// The rows that forms, menus and detail pages are made of. They are meant for a card().
namespace vantelo::ui {

// Any content, with a row's margins and least height. Rows' texts are of rowType() unless a screen states otherwise.
Box* listRow(const Items& items, int height = kRowHeight);
// A title, then a field that takes the rest, then perhaps a button.
Box* formRow(const QString& title, QWidget* field, QWidget* accessory = nullptr);
// A title on the left and a value on the right.
Box* valueRow(const QString& title, Label* value);
Box* valueRow(const QString& title, const QString& value);
// Leads somewhere: an optional image, a title, an optional value and a chevron.
Tappable* menuRow(const QString& image, const QString& title, Work onTap, Label* value = nullptr);

}  // namespace vantelo::ui
