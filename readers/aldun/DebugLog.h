#pragma once

#include <QDebug>

#include "platform/core/Log.h"

namespace vantelo::aldun {

VANTELO_LOG(aldunLog, "aldun");

// The lines that setDebug() switches on. Of a message they give the class, code, status and length, and no more.
struct DebugLog {
    bool isOn = false;

    template <class... Items>
    void operator()(const Items&... items) const {
        if (isOn && aldunLog().isDebugEnabled()) (QMessageLogger().debug(aldunLog()).noquote() << ... << items);
    }
};

}  // namespace vantelo::aldun
