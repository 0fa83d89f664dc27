#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// The row of the account's menus: a title and, as the row needs, a value just after it, a reason at the right edge,
// an arrow or the disclosure chevron. Its texts are of the row type, its height 44 points on the small design.
class ModifyAccountInfoCell : public ui::Tappable {
public:
    // Leads somewhere, with the disclosure chevron.
    static ModifyAccountInfoCell* menu(const QString& title, Work onTap);
    // A fact that a tap does nothing for: the value follows the title.
    static ModifyAccountInfoCell* value(const QString& title, const QString& value);
    // A settlement card change request: whose it is and how it stands. One that can be tapped shows an arrow.
    static ModifyAccountInfoCell* bill(const QString& title, const QString& reason, Work onTap = {});

private:
    ModifyAccountInfoCell(const ui::Items& items, Work onTap);
};

}  // namespace vantelo
