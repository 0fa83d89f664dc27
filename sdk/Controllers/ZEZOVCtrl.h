#pragma once

#include <QSet>
#include <QVariant>
#include <variant>

#include "sdk/Export.h"
#include "sdk/FoundDevice.h"

namespace vantelo::businesslib {
struct Output;
}

namespace vantelo::sdk {

class SDK_EXPORT ZEZOVCtrlDelegate : public virtual Owner {
public:
    // With the list of readers, with the reader, and with nothing. Any other type is an answer's, with its text.
    enum Report { kDeviceList = 0x10000, kConnected, kDisconnected };
    using Message = std::variant<std::monostate, FoundDevices, Peripheral, QString>;

    virtual void handleZEZOVCtrlDelegate(int type, const Message& message) = 0;
};

// A smaller way into the library beside Orvek, with a link of its own. Making one replaces the process's work mode.
class SDK_EXPORT ZEZOVCtrl : public virtual Owner {
public:
    // What exec() does itself: {"DeviceNames", "Timeout"} scans for names that contain one of those, {"UUID"} connects.
    enum LinkRequest { kScan = 1000, kStopScan, kConnect, kDisconnect };
    // The dispatcher has no reader command for it, so no reader counts as connected.
    static constexpr int kHandshake = 0x5001;

    explicit ZEZOVCtrl(
        const QString& initData = R"({"work_mode":2,"encrypt_type":{"type":0,"key":""},"device_type":0})");
    ~ZEZOVCtrl() override;

    void setDeviceType(int deviceType);
    void setServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID);
    // A link request with a map, or a message type with a JSON text.
    virtual void exec(int type, const QVariant& params = {});
    // Gives the dispatcher's code.
    int requestWithMsgType(int type, const QVariant& params = {});
    // The type of the last exec().
    int getCommond() const { return commond_; }
    // Reports the type with the empty text.
    void testHandleZEZOVCtrlDelegate(int type);

    Weak<ZEZOVCtrlDelegate> delegate;
    bool isConnected = false;

private:
    // The Bluetooth link and its frame buffer, which the library does not export.
    class Link;

    void scan(const QVariantMap& params);
    void connect(const QVariantMap& params);
    void list(const FoundDevice& device);
    void setLinkUp(bool isUp);
    void onReadFrame(const Bytes& frame);
    void deliver(const businesslib::Output& output);
    void requestPosWithFrame(const Bytes& frame);
    void report(int type, const ZEZOVCtrlDelegate::Message& message = {});

    std::unique_ptr<Link> link_;
    QStringList legalDeviceNames_;
    FoundDevices devices_;
    // Their identifiers.
    QSet<QString> listed_;
    Peripheral selectedDevice_;
    bool isBTConnected_ = false;
    int commond_ = -1;
};

}  // namespace vantelo::sdk
