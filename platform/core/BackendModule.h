#pragma once

#include <QString>
#include <memory>

#include "platform/core/NotificationCenter.h"

// Makes this module a backend: its one export makes the backend's object, which the caller then owns.
#define VANTELO_BACKEND(name, Device, Backend)                                   \
    extern "C" __attribute__((visibility("default"))) Device* vantelo_##name() { \
        return new Backend;                                                      \
    }

namespace vantelo {

// A backend that brings libraries of its own (a TLS stack, a sound server's client, a radio's, the system's ciphers) is
// a module, which is opened at its first use, the way Qt opens its plug-ins; the window's first frame loads none of it.
// A module once opened stays.
class BackendModule {
public:
    // The installed tree's lib/, where this library is.
    static QString folder();

    // Posted, with the module's name, each time an operation is refused because its module cannot be opened: the
    // program is incomplete, and what it cannot do is not done in some other way.
    static constexpr Notice<QString> kMissing{"BackendModule.missing"};
    static void refuse(const QString& name) { NotificationCenter::post(kMissing, name); }

    // What the module libvantelo_<name>.so in `folder` makes; null, with a line in the log, when it cannot be opened.
    template <class Made>
    static std::unique_ptr<Made> open(const QString& folder, const char* name) {
        const auto make = reinterpret_cast<Made* (*)()>(entry(folder, name));
        return std::unique_ptr<Made>(make ? make() : nullptr);
    }

private:
    static void (*entry(const QString& folder, const char* name))();
};

}  // namespace vantelo
