#pragma once

#include "platform/devices/Camera.h"

namespace vantelo {

// The system's camera; of several, the one at the back.
class QtCamera : public Camera {
public:
    QtCamera();
    ~QtCamera() override;

    bool isAvailable() override;
    void start(const Owner& owner, std::function<void(const QImage&)> onFrame) override;
    void stop() override;

private:
    struct Viewfinder;

    std::unique_ptr<Viewfinder> viewfinder_;
};

}  // namespace vantelo
