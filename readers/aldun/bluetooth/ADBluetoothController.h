#pragma once

#include <QHash>

#include "readers/aldun/CommunicationCallBack.h"
#include "readers/aldun/DebugLog.h"
#include "readers/aldun/DeviceSearchListener.h"
#include "readers/aldun/bluetooth/AldunMyPeripheral.h"
#include "readers/aldun/bluetooth/ModuleRevisionCheck.h"
#include "readers/aldun/bluetooth/ReplyAssembler.h"
#include "readers/aldun/protocol/Op.h"

namespace vantelo::aldun {

constexpr Duration wholeSeconds(long milliseconds) {
    return std::chrono::seconds(milliseconds / 1000);
}

// The driver's Bluetooth LE central: search, one connection, and frames over the module's transparent UART.
class ADBluetoothController : public BluetoothCentralDelegate, public MyPeripheralDelegate {
public:
    using Device = std::shared_ptr<AldunMyPeripheral>;

    // The codes of onError() for the link.
    static constexpr int kClosed = 0;
    static constexpr int kLinkLost = 6;
    static constexpr int kPoweredOff = 14;

    // The command layer above the link.
    struct Client {
        std::function<ParseCode(ByteView frame, RetData& record)> parse;
        Work onLinkLost;
    };

    explicit ADBluetoothController(Client client) : client_(std::move(client)) {}

    // A central apart from the facade's, whose replies go to the facade all the same. It is not yet open.
    static ADBluetoothController& getInstance();

    // Takes a central from the radio. It comes before every other operation.
    void open();
    bool bleComplete() const { return bleComplete_; }
    bool isLECapableHardware();
    // The central lives as long as the process, so there is nothing to release.
    void closeResource() {}

    void setDebug(int level) { log_.isOn = level != 0; }
    void setCommunication(CommunicationCallBack* callback) { adcommunicatCallBack_ = callback; }
    void setAddeviceListener(DeviceSearchListener* listener) { addeviceListener_ = listener; }
    DeviceSearchListener* addeviceListener() const { return addeviceListener_.get(); }

    // For modules with other than the usual identifiers. A null text stands for none.
    void configureTransparentServiceUUID(const QString& service, const QString& txUUID, const QString& rxUUID);
    void configureDeviceInformationServiceUUID(const QString& UUID1, const QString& UUID2);

    void startScan();
    void stopScan();
    void removeMyPeripheral(const Peripheral& peripheral);

    // One blocking attempt, which gives 0 or -1.
    int openDevice(const QString& identifier, CommunicationCallBack* cbDelegate, long timeout);
    int openDevice(const Peripheral& peripheral, CommunicationCallBack* cb, long timeout);
    void closeDevice();
    void connectDevice(const Device& device);
    void disconnectDevice(const Device& device);
    bool getCommState() const { return commState_; }
    // Null without a connection.
    const Device& connectedPeripheral() const { return connectedPeripheral_; }

    // Writes nothing without a link, or for more than 2044 bytes.
    void sendTransparentData(ByteView command);
    // Blocks until a reply to the last command has come, or else reports onTimeout().
    void isOverTime(long timeout);

private:
    void onStateChanged(BluetoothState) override;
    void onDiscovered(const Peripheral&, const Advertisement&, int) override;
    void onConnected(const Peripheral&) override;
    void onConnectFailed(const Peripheral&, const BluetoothError&) override;
    void onDisconnected(const Peripheral&, const BluetoothError&) override;
    void onServicesDiscovered(const Peripheral&, const QList<QUuid>&, const BluetoothError&) override;
    void onCharacteristicsDiscovered(const Peripheral&, const QUuid& service, const QList<Characteristic>&,
                                     const BluetoothError&) override;
    void onNotifyStateChanged(const Peripheral&, const Characteristic&, bool isOn, const BluetoothError&) override;
    void onValue(const Peripheral&, const Characteristic&, const Bytes&, const BluetoothError&) override;
    void onWritten(const Peripheral&, const Characteristic&, const BluetoothError&) override;

    void didReceiveTransparentData(AldunMyPeripheral&, ByteView data) override;
    void didUpdateTransDataNotifyStatus(AldunMyPeripheral&, bool) override { markUsable(); }

    Device listed(const Peripheral& peripheral) const;
    Device linked(const Peripheral& peripheral) const;
    Device addDiscoverPeripheral(const Peripheral& peripheral, const QString& advName);
    Device storeMyPeripheral(const Peripheral& peripheral);
    void updateUI(const Peripheral& peripheral, const QString& advName);
    int openFound(CommunicationCallBack* callback, long timeout, const std::function<Device()>& find);
    void aimAt(const Device& device);
    void adopt(AldunMyPeripheral& device, const Characteristic& characteristic);
    void markUsable();
    void calldelegateBluetoothReceive(const Bytes& frame);

    template <class Callback, class... Arguments>
    void tell(Callback callback, const Arguments&... arguments) {
        if (adcommunicatCallBack_) (adcommunicatCallBack_.get()->*callback)(arguments...);
    }

    const Client client_;
    DebugLog log_;
    std::unique_ptr<BluetoothCentral> manager_;
    Weak<CommunicationCallBack> adcommunicatCallBack_;
    Weak<DeviceSearchListener> addeviceListener_;
    QUuid transServiceUUID_, transTxUUID_, transRxUUID_, disUUID1_, disUUID2_;

    // By identifier, so that a crowd in reach costs the same for each one heard.
    QHash<QString, Device> devicesList_;
    Device myCurrentPeripheral_;  // The one that the last open asked for.
    Device connectedPeripheral_;
    ModuleRevisionCheck revisionCheck_;
    ReplyAssembler assembler_;
    Timer scanStart_;

    bool bleComplete_ = false;
    bool commState_ = false;
    bool startopen_ = false;  // The attempt to open has ended, one way or the other.
    bool isRecieveData_ = false;
};

}  // namespace vantelo::aldun
