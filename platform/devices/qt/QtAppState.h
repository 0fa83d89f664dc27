#pragma once

#include <QObject>

#include "platform/devices/AppState.h"

namespace vantelo {

// Follows the QGuiApplication, which must exist by now. A window that only loses the focus is still in front.
class QtAppState : public AppState {
public:
    QtAppState();

private:
    QObject connections_;
};

}  // namespace vantelo
