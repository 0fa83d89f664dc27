#pragma once

#include <QString>
#include <memory>

// Makes this module a device backend: its one export makes the device, which the caller then owns.
#define VANTELO_BACKEND(name, Device, Backend)                                   \
    extern "C" __attribute__((visibility("default"))) Device* vantelo_##name() { \
        return new Backend;                                                      \
    }

namespace vantelo {

// A device backend that brings libraries of its own (a TLS stack, a sound server's client, a radio's) is a module,
// which is opened at the device's first use, the way Qt opens its plug-ins; the window's first frame loads none of it.
// A module once opened stays.
class BackendModule {
public:
    // The installed tree's lib/, beside the program's bin/.
    static QString folder();

    // The device of the module libvantelo_<name>.so in `folder`; null, with a line in the log, when it cannot be had.
    template <class Device>
    static std::unique_ptr<Device> open(const QString& folder, const char* name) {
        const auto make = reinterpret_cast<Device* (*)()>(entry(folder, name));
        return std::unique_ptr<Device>(make ? make() : nullptr);
    }

private:
    static void (*entry(const QString& folder, const char* name))();
};

}  // namespace vantelo
