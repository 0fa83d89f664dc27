#pragma once

#include "app/account/PhotoView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Tappable.h"

namespace vantelo {

// As the app server takes a photo: a JPEG in Base64. Null for no photo.
QString photoText(const QImage& photo);

// The place of one photo in a form. It shows what is wanted until it has the photo, and a tap offers the camera.
class PhotoSlot : public ui::Tappable {
public:
    PhotoSlot(ui::Screen& screen, const QString& wanted, int height, const QString& sheetTitle = {});

    bool hasPhoto() const { return !view_->photo().isNull(); }
    // For a form that may not be changed: grey, and deaf to taps.
    void lock();
    void setPhoto(const QImage& photo);
    QString base64() const { return photoText(view_->photo()); }

private:
    ui::ImageView* camera_;
    ui::Label* wanted_;
    QWidget* placeholder_;
    PhotoView* view_;
};

}  // namespace vantelo
