#pragma once

#include <QMap>
#include <QSet>

#include "sdk/CountdownTimer.h"
#include "sdk/FoundDevice.h"

namespace vantelo::sdk {

// Called on the main loop.
class BLECommunicationDelegate : public virtual Owner {
public:
    virtual void didBLEStatePowerOff() {}
    virtual void didFoundDevice(const FoundDevice&, const FoundDevices& /*all*/) {}
    virtual void onScanFinished(const FoundDevices&) {}
    virtual void didConnected() {}
    virtual void didUpdateValue(const Bytes&) {}
    virtual void didWriteSuccess() {}
    virtual void didDisconnected() {}
};

// The library's Bluetooth LE link to one reader at a time. Its serial queue paces both directions. A connection
// that fails, or a peripheral without the service, is logged and not reported.
class BLECommunication : private BluetoothCentralDelegate {
public:
    static constexpr Duration kScanDuration = 10s;

    static BLECommunication& sharedInstance();

    // Each in the 16-bit or the full form.
    void setServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID);
    void addServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID) {
        setServiceUUID(service, writeUUID, noticeUUID);
    }

    void scan(Duration duration = kScanDuration);
    // Reports the list also when no scan was running.
    void stopScan();
    const FoundDevices& foundDevices() const { return foundDevices_; }

    // Gives up any other peripheral first.
    void connect(const Peripheral& peripheral);
    void disconnect();
    void disconnectPeripheral(const Peripheral& peripheral);
    void discoverService();
    const std::optional<Peripheral>& selectedPeripheral() const { return selectedPeripheral_; }
    bool isPeripheralConnected(const Peripheral& peripheral) const;
    QString printfPeripheralState(const std::optional<Peripheral>& peripheral) const;

    // Writes a frame to the write characteristic, in pieces with a pause after each.
    void writeValue(ByteView frame);
    void writeValue(ByteView frame, const Characteristic& characteristic, WriteType type);
    // Writes the last frame again; every fifth call rests instead.
    void reWriteValue();
    void readValue(const Characteristic& characteristic);
    void setNotifyValueForCharacter(bool isOn, const Characteristic& characteristic);

    Weak<BLECommunicationDelegate> delegate;
    Duration writeGap = 100ms;
    // For a characteristic that allows both kinds of write.
    bool isWithResponse = false;
    // Kept for the delegate until the link ends.
    QList<Characteristic> selectedCharacters;
    std::optional<Characteristic> characterWithData;

private:
    struct LastWrite {
        Bytes frame;
        Characteristic characteristic;
        WriteType type;
    };

    BLECommunication();

    void onStateChanged(BluetoothState state) override;
    void onDiscovered(const Peripheral&, const Advertisement&, int rssi) override;
    void onConnected(const Peripheral&) override;
    void onConnectFailed(const Peripheral&, const BluetoothError&) override;
    void onDisconnected(const Peripheral&, const BluetoothError&) override;
    void onServicesDiscovered(const Peripheral&, const QList<QUuid>&, const BluetoothError&) override;
    void onCharacteristicsDiscovered(const Peripheral&, const QUuid& service, const QList<Characteristic>&,
                                     const BluetoothError&) override;
    void onNotifyStateChanged(const Peripheral&, const Characteristic&, bool isOn, const BluetoothError&) override;
    void onValue(const Peripheral&, const Characteristic&, const Bytes&, const BluetoothError&) override;
    void onWritten(const Peripheral&, const Characteristic&, const BluetoothError&) override;

    void write(const LastWrite& request);
    void onQueue(Work work);
    void tell(std::function<void(BLECommunicationDelegate&)> message);
    // Dropped if another peripheral has been selected by the time it would be told.
    void tellOf(const Peripheral& peripheral, std::function<void(BLECommunicationDelegate&)> message);

    RunLoop& queue_;
    // Null on a phone without Bluetooth.
    std::unique_ptr<BluetoothCentral> centralMgr_;
    bool hasRadioState_ = false;
    QUuid serviceUUID_, writeUUID_, noticeUUID_;

    bool isScanning_ = false;
    CountdownTimer scanTimer_;
    // The identifiers of foundDevices_.
    QSet<QString> foundPeripherals_;
    FoundDevices foundDevices_;

    std::optional<Peripheral> selectedPeripheral_, connectingPeri_, connectedPeri_;
    QMap<QUuid, QList<Characteristic>> discovCharacters_;
    std::optional<LastWrite> lastWrite_;
    int writeTimes_ = 0;
};

}  // namespace vantelo::sdk
