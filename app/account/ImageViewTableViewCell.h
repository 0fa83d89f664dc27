#pragma once

#include "app/account/UserInfoTableViewCell.h"

namespace vantelo {

// A row of the merchant information form that asks for two photos.
class ImageViewTableViewCell : public UserInfoTableViewCell {
public:
    ui::Button* const butIVOne = addPhotoButton();
    ui::Button* const butIVTwo = addPhotoButton();

private:
    ui::Button* addPhotoButton() { return addButton(64)->withImage("add_a_photo"); }
};

}  // namespace vantelo
