#pragma once

#include <QMap>

#include "platform/devices/BluetoothCentral.h"

namespace vantelo::aldun {

// Hears of each named device once per search, on the main loop.
class DeviceSearchListener : public virtual Owner {
public:
    static constexpr char kMainKey[] = "mainKey";

    virtual void discoverOneDevice(const Peripheral& /*device*/) {}
    // Two entries: kMainKey gives the identifier that openDevice() takes, and the identifier the advertised name.
    virtual void discoverBLeDevice(const QMap<QString, QString>& /*device*/) {}
    // From every stopSearching().
    virtual void discoverComplete() {}
};

}  // namespace vantelo::aldun
