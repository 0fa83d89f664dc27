#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

class PhotoView;

// The viewfinder: takes one photo, which the merchant accepts or takes again.
class CameraViewController : public ViewController {
public:
    using OnPhoto = std::function<void(const QImage&)>;

    // Opens the camera over the screen, or says that there is none.
    static void present(ui::Screen& from, OnPhoto onPhoto);
    // The same, after an action sheet with this title, which may be empty.
    static void offer(ui::Screen& from, const QString& title, OnPhoto onPhoto);

    explicit CameraViewController(OnPhoto onPhoto) : onPhoto_(std::move(onPhoto)) {}

private:
    void viewDidLoad() override;
    void viewWillAppear() override { aim(); }
    void viewWillDisappear() override;

    void aim();
    void shoot();
    void accept();

    OnPhoto onPhoto_;
    PhotoView* picture_ = nullptr;
    QWidget* shutter_ = nullptr;
    QWidget* aimingBar_ = nullptr;
    QWidget* reviewBar_ = nullptr;
};

}  // namespace vantelo
