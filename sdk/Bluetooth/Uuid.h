#pragma once

#include "platform/devices/BluetoothCentral.h"

namespace vantelo::sdk {

// In the 16-bit or the full form.
inline QUuid parseUuid(const QString& text) {
    bool isShort = false;
    const std::uint16_t shortForm = text.toUShort(&isShort, 16);
    return isShort ? bluetoothUuid(shortForm) : QUuid::fromString(text);
}

}  // namespace vantelo::sdk
