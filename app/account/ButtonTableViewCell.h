#pragma once

#include "app/account/UserInfoTableViewCell.h"

namespace vantelo {

// A row of the merchant information form with a choice between two.
class ButtonTableViewCell : public UserInfoTableViewCell {
public:
    ui::Button* const butLeft = addButton(34);
    ui::Button* const butReight = addButton(34);
};

}  // namespace vantelo
