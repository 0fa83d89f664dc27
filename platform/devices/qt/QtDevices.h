#pragma once

#include <memory>

namespace vantelo {

// The machine's real devices, which stand in devices() for as long as this lives. Make it after the application
// object. It costs next to nothing: each device starts at its first use.
class QtDevices {
public:
    QtDevices();
    ~QtDevices();

private:
    struct Backends;

    std::unique_ptr<Backends> backends_;
};

}  // namespace vantelo
