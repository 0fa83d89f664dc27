#pragma once

#include <functional>

#include "platform/core/Owner.h"

class QImage;

namespace vantelo {

class Camera {
public:
    virtual ~Camera() = default;
    virtual bool isAvailable() = 0;
    // Hands over what the lens sees, on the main loop, until stop() or the owner's end.
    virtual void start(const Owner& owner, std::function<void(const QImage&)> onFrame) = 0;
    virtual void stop() = 0;
};

}  // namespace vantelo
