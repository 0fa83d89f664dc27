#pragma once

#include <QString>

#include "platform/core/Bytes.h"

namespace vantelo::zezov {

// The characteristics of one connected peripheral. This one reaches no radio; a real link would override it.
class GA_BTv4PeripheralService {
public:
    virtual ~GA_BTv4PeripheralService() = default;

    static void setWriteResponseMode(bool /*writeMode*/) {}
    static void setWriteWithoutResponseDelayInterval(double /*seconds*/) {}
    static QString Convert128bitUUID2PunctuatedByHyphens(QString uuid) {
        if (uuid.size() != 32) return uuid;
        for (const int position : {20, 16, 12, 8}) uuid.insert(position, u'-');
        return uuid;
    }

    virtual void sendData(ByteView /*data*/, bool /*isWithResponse*/) {}
    virtual void setCharacteristicNotifications(bool /*isOn*/) {}
    void enteredBackground() { setCharacteristicNotifications(false); }
    void enteredForeground() { setCharacteristicNotifications(true); }
};

}  // namespace vantelo::zezov
