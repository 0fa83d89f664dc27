/*
 * Shows a live viewfinder and hands one accepted picture to a callback. Two bars share the bottom:
 * the aiming bar while frames arrive, the review bar once the shutter has stopped the camera. No
 * separate capture exists: the photo is the last frame that the picture view was given, so
 * stopping the camera is what takes it.
 */
#include "app/account/CameraViewController.h"

#include "app/account/PhotoView.h"
#include "platform/devices/Camera.h"
#include "platform/devices/Devices.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kControlsHeight = 104;
constexpr int kSideWidth = 88;

QWidget* control(const QString& title, Work onTap) {
    Button* button = textButton(title, std::move(onTap))->colored(kWhite)->sized(kTitle, kButtonHeight);
    button->setFixedWidth(kSideWidth);
    return button;
}

}  // namespace

void CameraViewController::present(Screen& from, OnPhoto onPhoto) {
    if (devices().camera->isAvailable())
        from.push(std::make_unique<CameraViewController>(guarded(from, std::move(onPhoto))));
    else
        Alert::show({"提示", "未检测到可用摄像头"});
}

void CameraViewController::offer(Screen& from, const QString& title, OnPhoto onPhoto) {
    Alert::showActionSheet(title, {"拍照"}, from, [&from, onPhoto](int) { present(from, onPhoto); });
}

void CameraViewController::viewDidLoad() {
    setNavigationItem({.isHidden = true});
    setBackground(Qt::black);
    picture_ = new PhotoView;
    // A height of 3/4 of the width holds the place until the first frame brings its own
    // proportions.
    picture_->setFixedHeight(screenSize().width() * 3 / 4);
    shutter_ = textButton({}, [this] { shoot(); })->colored(kWhite)->withImage("radio_button_checked")->sized(52, 80);
    shutter_->setAccessibleName("快门");
    // The blank on the right is as wide as the cancel button on the left, which keeps the shutter
    // in the middle.
    aimingBar_ = row({control("取消", [this] { pop(); }), stretch(), shutter_, stretch(), space(kSideWidth)}, 0)
                     ->withHeight(kControlsHeight);
    reviewBar_ = row({control("重拍", [this] { aim(); }), stretch(), control("使用照片", [this] { accept(); })})
                     ->withHeight(kControlsHeight);
    setContent(column({stretch(), picture_, stretch(), aimingBar_, reviewBar_}, 0)->padded(8, 8));
}

// Cancelling leaves without shoot(), so the camera has to be stopped here too.
void CameraViewController::viewWillDisappear() {
    devices().camera->stop();
}

void CameraViewController::aim() {
    reviewBar_->hide();
    aimingBar_->show();
    // Stays off until a frame has arrived, so that shoot() cannot end with no picture of this
    // round.
    shutter_->setEnabled(false);
    devices().camera->start(*this, [this](const QImage& frame) {
        picture_->setPhoto(frame);
        // The height follows the frame: at a width of 400, a frame of 640 x 480 gives 400 * 480 /
        // 640 = 300. The cap leaves room for the bar and the margins when the frame is tall.
        picture_->setFixedHeight(
            std::min(picture_->width() * frame.height() / frame.width(), height() - kControlsHeight - 2 * kMargin));
        shutter_->setEnabled(true);
    });
}

void CameraViewController::shoot() {
    devices().camera->stop();
    aimingBar_->hide();
    reviewBar_->show();
}

void CameraViewController::accept() {
    onPhoto_(picture_->photo());
    pop();
}

}  // namespace vantelo
