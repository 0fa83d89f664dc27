#pragma once

#include "app/net/Records.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Tappable.h"

namespace vantelo {

// A saved card, drawn as a card in its bank's colour.
class UnCardTableViewCell : public ui::Box {
public:
    // Where the row's rule lies: the list draws one above every row but the first, the mock-up one under each row.
    enum class Rule { None, Above, Below };
    struct Look {
        int height;
        int badge;
        int type;
        Rule rule;
    };

    UnCardTableViewCell(const NoCardConstanceVO& card, const Look& look);

    static int rowHeight() { return ui::scaled(95); }
    // The look of a row of the saved-card list.
    static Look listLook(bool isFirst);
};

// What the card list shows round its cards: the note above and the entry below.
QWidget* cardListFrame(QWidget* cards, QWidget* addCardEntry);
// The entry to a new card, its title at the type given.
ui::Tappable* addCardEntry(std::function<void()> onTap, int type);

}  // namespace vantelo
