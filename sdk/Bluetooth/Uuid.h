#pragma once

#include "platform/devices/BluetoothCentral.h"
#include "sdk/Constants.h"

namespace vantelo::sdk {

// In the 16-bit or the full form.
inline QUuid parseUuid(const QString& text) {
    bool isShort = false;
    const std::uint16_t shortForm = text.toUShort(&isShort, 16);
    return isShort ? bluetoothUuid(shortForm) : QUuid::fromString(text);
}

struct ReaderUuids {
    const char *service, *write, *notice;
};

constexpr ReaderUuids uuidsOf(int deviceType) {
    return deviceType == DEVICE_TYPE_FF00 ? ReaderUuids{"FF00", "FF01", "FF02"} : ReaderUuids{"FFF0", "FFF2", "FFF1"};
}

}  // namespace vantelo::sdk
