#pragma once

#include <deque>

#include "readers/aldun/bluetooth/BurstFlowControl.h"
#include "readers/aldun/bluetooth/MyPeripheralDelegate.h"

namespace vantelo::aldun {

// The value of the connection-parameter characteristic.
struct ConnectionParameter {
    static constexpr std::uint8_t kInForce = 0;
    static constexpr std::uint8_t kUpdating = 1;
    static constexpr std::uint8_t kRequested = 0xFF;

    std::uint8_t status = kInForce;
    std::uint16_t minInterval = 0;  // Both intervals in units of 1.25 ms.
    std::uint16_t maxInterval = 0;
    std::uint16_t latency = 0;
    std::uint16_t connectionTimeout = 0;  // In units of 10 ms.

    bool operator==(const ConnectionParameter&) const = default;
};

// One reader's Bluetooth module: its characteristics, its transparent UART, its vendor commands and its connection
// parameters. An operation whose characteristic the module does not offer does nothing.
class AldunMyPeripheral : public virtual Owner {
public:
    enum class Status { Idle, Connecting, Connected };
    using Slot = std::optional<Characteristic>;

    AldunMyPeripheral(BluetoothCentral& central, const Peripheral& peripheral)
        : peripheral(peripheral), flowControl(central, peripheral), central_(central) {}

    const Peripheral peripheral;
    QString advName;
    Status connectStaus = Status::Idle;
    bool canSendData = false;
    bool isNotifying = false;  // The reader's replies are switched on, as the central last heard.
    BurstFlowControl flowControl;
    Weak<MyPeripheralDelegate> transDataDelegate, proprietaryDelegate, deviceInfoDelegate;
    Slot transparentDataWriteChar, transparentDataReadChar, connectionParameterChar, airPatchChar;
    Slot manufactureNameChar, modelNumberChar, serialNumberChar, hardwareRevisionChar, firmwareRevisionChar,
        softwareRevisionChar, systemIDChar, certDataListChar, specificChar1, specificChar2;

    void readManufactureName() { read(manufactureNameChar); }
    void readModelNumber() { read(modelNumberChar); }
    void readSerialNumber() { read(serialNumberChar); }
    void readHardwareRevision() { read(hardwareRevisionChar); }
    void readFirmwareRevision() { read(firmwareRevisionChar); }
    void readSoftwareRevison() { read(softwareRevisionChar); }
    void readSystemID() { read(systemIDChar); }
    void readCertificationData() { read(certDataListChar); }
    void readSpecificUUID1() { read(specificChar1); }
    void readSpecificUUID2() { read(specificChar2); }

    // Gives the type used, which is the other one if the characteristic does not take the one asked for.
    WriteType sendTransparentData(ByteView data, WriteType type);
    void setTransDataNotification(bool isOn);

    void checkIsAllowUpdateConnectionParameter();
    // Interval and time-out in milliseconds.
    ModuleError setMaxConnectionInterval(int interval, int connectionTimeout, int connectionLatency);
    void readConnectionParameters() { read(connectionParameterChar); }
    void checkConnectionParameterStatus();
    const ConnectionParameter& retrieveBackupConnectionParameter() const { return backupConnectionParameter_; }
    // The request last written.
    const ConnectionParameter& connectionParameter() const { return connectionParameter_; }
    // Also ends the update in progress.
    bool compareBackupConnectionParameter(const ConnectionParameter& parameter);
    void updateBackupConnectionParameter(const ConnectionParameter& parameter) {
        backupConnectionParameter_ = parameter;
    }

    void sendVendorMPEnable();
    void readMemoryValue(std::uint16_t address, int length);
    void readE2promValue(std::uint16_t address, int length);
    // Only the first 16 bytes of data or of a name are written.
    void writeMemoryValue(std::uint16_t address, ByteView data);
    void writeE2promValue(std::uint16_t address, ByteView data);
    void changePeripheralName(const QString& name);
    void changePeripheralNameMemory(const QString& name);
    // The name last sent, padded with spaces.
    const Bytes& deviceName() const { return deviceName_; }

    // From the central.
    void onValue(const Characteristic& characteristic, ByteView value, const BluetoothError& error);
    void updateAirPatchEvent(ByteView event);
    void onDisconnected();

    template <class Callback, class... Arguments>
    void tell(const Weak<MyPeripheralDelegate>& delegate, Callback callback, const Arguments&... arguments) {
        if (delegate) (delegate.get()->*callback)(*this, arguments...);
    }

private:
    enum class ParameterStep { AskingIfAllowed, AwaitingConfirmation };
    enum class RenameStep { None, Eeprom, Memory };

    void read(const Slot& characteristic);
    void onConnectionParameter(ByteView value);
    void vendorCommand(std::uint8_t code, std::uint16_t address, int length, ByteView data = {});
    void vendorWrite(std::uint8_t code, std::uint16_t address, ByteView data);
    void onMemoryWritten(bool isGood);
    void onEepromWritten(bool isGood);
    void checkQueuedTask();

    BluetoothCentral& central_;
    ConnectionParameter backupConnectionParameter_;
    ConnectionParameter connectionParameter_;
    ParameterStep updateConnectionParameterStep_ = ParameterStep::AskingIfAllowed;
    Timer parameterCheck_;
    bool vendorMPEnable_ = false;
    RenameStep airPatchAction_ = RenameStep::None;
    // Each waits for the module's acknowledgement of the step before.
    std::deque<Work> queuedTask_;
    Bytes deviceName_;
};

}  // namespace vantelo::aldun
