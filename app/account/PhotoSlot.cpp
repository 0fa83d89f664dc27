#include "app/account/PhotoSlot.h"

#include <QBuffer>

#include "app/account/CameraViewController.h"
#include "app/net/Cryptor.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// Of 100.
constexpr int kJpegQuality = 10;

}  // namespace

PhotoSlot::PhotoSlot(Screen& screen, const QString& wanted, int height, const QString& sheetTitle)
    : camera_(ui::icon("add_a_photo", 26, kGreen)),
      wanted_(caption(wanted)->centred()),
      placeholder_(column({stretch(), centred(camera_), wanted_, stretch()}, 4)->filled(kWhite, kRadius)),
      view_(new PhotoView) {
    setContent(column({grow(placeholder_), grow(view_)}, 0));
    view_->hide();
    setAccessibleName(wanted);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(height);
    onTap = [this, &screen, sheetTitle] {
        CameraViewController::offer(screen, sheetTitle, [this](const QImage& photo) { setPhoto(photo); });
    };
}

void PhotoSlot::lock() {
    camera_->setTint(kLine);
    wanted_->colored(kGrey);
    setEnabled(false);
}

void PhotoSlot::setPhoto(const QImage& photo) {
    view_->setPhoto(photo);
    placeholder_->hide();
    view_->show();
}

QString photoText(const QImage& photo) {
    QBuffer jpeg;
    if (!photo.save(&jpeg, "JPEG", kJpegQuality)) return {};
    return Cryptor::base64EncodedStringFrom(jpeg.data());
}

}  // namespace vantelo
