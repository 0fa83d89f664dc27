#pragma once

#include <QString>

#include "platform/core/Bytes.h"

namespace vantelo::zezov {

// The byte stream to a Bluetooth classic accessory. No accessory is ever opened: what is written stays in the
// buffer, and there is never anything to read.
class GA_EADSessionController {
public:
    static GA_EADSessionController& sharedController() {
        static auto* controller = new GA_EADSessionController;
        return *controller;
    }

    bool openSession() { return false; }
    void closeSession() { writeData_ = {}; }
    void writeData(ByteView data) { append(writeData_, data); }
    const Bytes& unwrittenData() const { return writeData_; }
    std::optional<Bytes> readData(std::size_t /*count*/) { return std::nullopt; }
    std::size_t readBytesAvailable() const { return 0; }

    QString protocolString;

private:
    Bytes writeData_;
};

}  // namespace vantelo::zezov
