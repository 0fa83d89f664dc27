#pragma once

#include <memory>

#include "platform/core/BackendModule.h"

namespace vantelo {

// The machine's real devices, which stand in devices() for as long as this lives. Make it after the application
// object. It costs next to nothing: each device starts at its first use, and a device whose backend is a module of
// its own opens it from `modules` then. A module that cannot be opened leaves its device missing.
class QtDevices {
public:
    explicit QtDevices(const QString& modules = BackendModule::folder());
    ~QtDevices();

private:
    struct Backends;

    std::unique_ptr<Backends> backends_;
};

}  // namespace vantelo
