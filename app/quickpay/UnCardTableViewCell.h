#pragma once

#include "app/net/Records.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// A saved card, drawn as a card in its bank's colour.
class UnCardTableViewCell : public ui::Box {
public:
    explicit UnCardTableViewCell(const NoCardConstanceVO& card);

    static int rowHeight() { return ui::scaled(95); }
};

// What the card list shows round its cards: the note above and the entry below.
QWidget* cardListFrame(QWidget* cards, QWidget* addCardEntry);
QWidget* addCardEntry(std::function<void()> onTap);

}  // namespace vantelo
