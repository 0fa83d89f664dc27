#pragma once

#include <QString>
#include <QVariant>

#include "platform/core/Bytes.h"
#include "platform/core/Owner.h"
#include "platform/core/Shared.h"

namespace vantelo::zezov {

// What an accessory's stream would tell. No accessory is ever opened, so nothing is told.
class GA_EADSessionControllerDelegate : public virtual Owner {};

// What a stream says it is ready for.
enum class StreamEvent {
    OpenCompleted = 1,
    HasBytesAvailable = 2,
    HasSpaceAvailable = 4,
    ErrorOccurred = 8,
    EndEncountered = 16
};

// The byte stream to a Bluetooth classic accessory. No accessory is ever opened: what is written stays in the
// buffer, and there is never anything to read.
class GA_EADSessionController {
public:
    static GA_EADSessionController& sharedController() {
        static Shared<GA_EADSessionController> controller([] { return new GA_EADSessionController; });
        return *controller;
    }

    bool openSession() { return false; }
    void closeSession() { writeData_ = {}; }
    void writeData(ByteView data) {
        append(writeData_, data);
        _writeData();
    }
    const Bytes& unwrittenData() const { return writeData_; }
    std::optional<Bytes> readData(std::size_t /*count*/) { return std::nullopt; }
    std::size_t readBytesAvailable() const { return 0; }

    // Room to write, or bytes to read; the stream itself is opaque here.
    void stream(const QVariant& /*stream*/, StreamEvent handleEvent) {
        if (handleEvent == StreamEvent::HasSpaceAvailable) _writeData();
        if (handleEvent == StreamEvent::HasBytesAvailable) _readData();
    }

    GA_EADSessionControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(GA_EADSessionControllerDelegate* delegate) { delegate_ = delegate; }
    const QString& protocolString() const { return protocolString_; }
    void setProtocolString(const QString& protocol) { protocolString_ = protocol; }

private:
    // Without a stream there is nothing to move either way.
    void _writeData() {}
    void _readData() {}

    Bytes writeData_;
    Weak<GA_EADSessionControllerDelegate> delegate_;
    QString protocolString_;
};

}  // namespace vantelo::zezov
