#pragma once

#include "app/account/UserInfoTableViewCell.h"

namespace vantelo {

// A row of the merchant information form with an input.
class TextFieldTableViewCell : public UserInfoTableViewCell {
public:
    TextFieldTableViewCell() { line_->add(ui::grow(tfReight)); }

    ui::TextField* const tfReight = new ui::TextField;
};

}  // namespace vantelo
