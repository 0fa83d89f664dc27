#pragma once

#include <optional>
#include <span>

#include "app/account/PhotoView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Tappable.h"

namespace vantelo {

// As the app server takes a photo: a JPEG in Base64. Without Qt's JPEG image format the photo cannot be made: then
// nothing, and the operation is refused as one whose module is missing (BackendModule::kMissing), so that the merchant
// is told that the program is incomplete and no request goes without its photo.
std::optional<QString> photoText(const QImage& photo);

class PhotoSlot;
// The slots' photos in their order, or nothing as soon as one cannot be made.
std::optional<QStringList> photoTexts(std::span<PhotoSlot* const> slots);

// The place of one photo in a form. It shows what is wanted until it has the photo, and a tap offers the camera.
class PhotoSlot : public ui::Tappable {
public:
    PhotoSlot(ui::Screen& screen, const QString& wanted, int height, const QString& sheetTitle = {});

    bool hasPhoto() const { return !view_->photo().isNull(); }
    // For a form that may not be changed: grey, and deaf to taps.
    void lock();
    void setPhoto(const QImage& photo);
    std::optional<QString> base64() const { return photoText(view_->photo()); }

private:
    ui::ImageView* camera_;
    ui::Label* wanted_;
    QWidget* placeholder_;
    PhotoView* view_;
};

}  // namespace vantelo
