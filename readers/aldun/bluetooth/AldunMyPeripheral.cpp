#include "readers/aldun/bluetooth/AldunMyPeripheral.h"

#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"

namespace vantelo::aldun {
namespace {

using Delegate = MyPeripheralDelegate;

// The vendor commands of the air-patch characteristic.
constexpr std::uint8_t kVendorModeEnable = BurstFlowControl::kVendorModeEnable;
constexpr std::uint8_t kReadMemory = 0x08;
constexpr std::uint8_t kWriteMemory = 0x09;
constexpr std::uint8_t kReadEeprom = 0x0A;
constexpr std::uint8_t kWriteEeprom = 0x0B;

constexpr std::size_t kMaxVendorData = 16;
constexpr std::uint16_t kNameInEeprom = 0x000B;
constexpr std::uint16_t kNameInMemory = 0x4E0B;
constexpr char kRenameFailed[] = "Change peripheral name fail!";

constexpr double kIntervalUnit = 1.25;
constexpr int kTimeoutUnit = 10;
constexpr int kShortestInterval = 20;
constexpr int kLongestInterval = 2000;
constexpr int kIntervalsPerTimeout = 3;

Bytes nameField(const QString& name, std::uint8_t fill) {
    Bytes field = toBytes(viewOf(name.toUtf8()));
    field.resize(kMaxVendorData, fill);
    return field;
}

ConnectionParameter requestFor(int interval, int timeout, int wantedLatency) {
    constexpr int kLeastMinInterval = 8, kMostLatency = 4;
    const auto allows = [&](int latency) {
        const int silence = interval * (latency + 1);
        return silence <= kLongestInterval && timeout >= kIntervalsPerTimeout * silence;
    };
    int latency = std::clamp(wantedLatency, 0, kMostLatency);
    while (latency > 0 && !allows(latency)) --latency;

    ConnectionParameter request{.status = ConnectionParameter::kRequested};
    request.minInterval = std::max<int>((interval - kShortestInterval) / kIntervalUnit, kLeastMinInterval);
    request.maxInterval = interval / kIntervalUnit + 0.5;
    request.latency = latency;
    request.connectionTimeout = timeout / kTimeoutUnit;
    return request;
}

}  // namespace

void AldunMyPeripheral::read(const Slot& characteristic) {
    if (characteristic) central_.read(peripheral, *characteristic);
}

WriteType AldunMyPeripheral::sendTransparentData(ByteView data, WriteType type) {
    if (!canSendData || !transparentDataWriteChar) return WriteType::WithResponse;
    const Characteristic& uart = *transparentDataWriteChar;
    if (type == WriteType::WithResponse ? uart.canWriteWithResponse : !uart.canWriteWithoutResponse) {
        central_.write(peripheral, uart, data, WriteType::WithResponse);
        return WriteType::WithResponse;
    }
    flowControl.send(uart, data);
    return WriteType::WithoutResponse;
}

void AldunMyPeripheral::setTransDataNotification(bool isOn) {
    if (transparentDataReadChar) central_.setNotify(peripheral, *transparentDataReadChar, isOn);
}

void AldunMyPeripheral::onValue(const Characteristic& characteristic, ByteView value, const BluetoothError& error) {
    using Self = AldunMyPeripheral;
    static constexpr std::pair<Slot Self::*, decltype(&Delegate::didUpdateModelNumber)> kTexts[] = {
        {&Self::manufactureNameChar, &Delegate::didUpdateManufactureName},
        {&Self::modelNumberChar, &Delegate::didUpdateModelNumber},
        {&Self::serialNumberChar, &Delegate::didUpdateSerialNumber},
        {&Self::hardwareRevisionChar, &Delegate::didUpdateHardwareRevision},
        {&Self::firmwareRevisionChar, &Delegate::didUpdateFirmwareRevision},
        {&Self::softwareRevisionChar, &Delegate::didUpdateSoftwareRevision},
    };
    static constexpr std::pair<Slot Self::*, decltype(&Delegate::didUpdateSystemId)> kRawValues[] = {
        {&Self::systemIDChar, &Delegate::didUpdateSystemId},
        {&Self::certDataListChar, &Delegate::didUpdateIEEE_11073_20601},
        {&Self::specificChar1, &Delegate::didUpdateSpecificUUID1},
        {&Self::specificChar2, &Delegate::didUpdateSpecificUUID2},
    };

    if (characteristic == transparentDataReadChar)
        return tell(transDataDelegate, &Delegate::didReceiveTransparentData, value);
    if (characteristic == connectionParameterChar) return onConnectionParameter(value);
    if (characteristic == airPatchChar) return updateAirPatchEvent(value);
    for (const auto& [slot, callback] : kTexts)
        if (characteristic == this->*slot) return tell(deviceInfoDelegate, callback, toQString(asText(value)), error);
    for (const auto& [slot, callback] : kRawValues)
        if (characteristic == this->*slot) return tell(deviceInfoDelegate, callback, value, error);
}

// Whatever was under way will not be answered.
void AldunMyPeripheral::onDisconnected() {
    connectStaus = Status::Idle;
    isNotifying = false;
    airPatchAction_ = RenameStep::None;
    queuedTask_.clear();
    parameterCheck_.cancel();
    backupConnectionParameter_.status = ConnectionParameter::kInForce;
}

void AldunMyPeripheral::checkIsAllowUpdateConnectionParameter() {
    updateConnectionParameterStep_ = ParameterStep::AskingIfAllowed;
    readConnectionParameters();
}

ModuleError AldunMyPeripheral::setMaxConnectionInterval(int interval, int connectionTimeout, int connectionLatency) {
    const struct {
        bool isMet;
        int code;
        const char* text;
    } conditions[] = {
        {backupConnectionParameter_.status != ConnectionParameter::kUpdating, -1,
         "Last operation does not complete yet!"},
        {connectionParameterChar.has_value(), -1, "Can't get the characteristic!"},
        {interval >= kShortestInterval, -1, "Max Connection Interval must not be less than 20 ms!"},
        {interval <= kLongestInterval, -2, "Max Connection Interval must be less than 2000 ms!"},
        {connectionTimeout >= 500, -3, "Connection Timeout must not be less than 500 ms!"},
        {connectionTimeout <= 6000, -4, "Connection Timeout must be less than 6000 ms!"},
        {connectionTimeout / kIntervalsPerTimeout >= interval, -4,
         "Connection Timeout must greater than three times Max Connection Interval!"},
    };
    for (const auto& [isMet, code, text] : conditions)
        if (!isMet) return AldunLinkError{text, code, text};

    if (backupConnectionParameter_.status != ConnectionParameter::kRequested)
        backupConnectionParameter_.status = ConnectionParameter::kUpdating;
    const ConnectionParameter& request = connectionParameter_ =
        requestFor(interval, connectionTimeout, connectionLatency);
    Bytes value{request.status};
    for (const std::uint16_t field :
         {request.minInterval, request.maxInterval, request.latency, request.connectionTimeout})
        append(value, littleEndian(field, 2));
    central_.write(peripheral, *connectionParameterChar, value, WriteType::WithResponse);
    updateConnectionParameterStep_ = ParameterStep::AwaitingConfirmation;
    checkConnectionParameterStatus();
    return std::nullopt;
}

void AldunMyPeripheral::checkConnectionParameterStatus() {
    parameterCheck_ = RunLoop::main().after(*this, 500ms, [this] { readConnectionParameters(); });
}

bool AldunMyPeripheral::compareBackupConnectionParameter(const ConnectionParameter& parameter) {
    backupConnectionParameter_.status = ConnectionParameter::kInForce;
    return backupConnectionParameter_ == parameter;
}

void AldunMyPeripheral::onConnectionParameter(ByteView value) {
    ByteReader in(value);
    const ConnectionParameter current{in.u8(), in.u16LowFirst(), in.u16LowFirst(), in.u16LowFirst(), in.u16LowFirst()};
    if (!in.ok()) return;
    if (backupConnectionParameter_.status == ConnectionParameter::kRequested)
        return updateBackupConnectionParameter(current);

    const bool isInForce = current.status == ConnectionParameter::kInForce;
    if (updateConnectionParameterStep_ == ParameterStep::AskingIfAllowed)
        return tell(proprietaryDelegate, &Delegate::didUpdateConnectionParameterAllowStatus, isInForce);
    if (!isInForce) return checkConnectionParameterStatus();

    // The update ends here whether or not a delegate listens, so that the next request is not refused for good.
    const bool hasChanged = !compareBackupConnectionParameter(current);
    updateBackupConnectionParameter(current);
    tell(proprietaryDelegate, &Delegate::didUpdateConnectionParameterStatus, hasChanged,
         static_cast<int>(current.maxInterval * kIntervalUnit), current.connectionTimeout * kTimeoutUnit,
         current.latency);
}

void AldunMyPeripheral::sendVendorMPEnable() {
    if (!airPatchChar) return;
    central_.setNotify(peripheral, *airPatchChar, true);
    central_.write(peripheral, *airPatchChar, Bytes{kVendorModeEnable}, WriteType::WithResponse);
    vendorMPEnable_ = true;
}

void AldunMyPeripheral::vendorCommand(std::uint8_t code, std::uint16_t address, int length, ByteView data) {
    if (!airPatchChar || length < 0) return;
    if (!vendorMPEnable_) sendVendorMPEnable();
    central_.write(peripheral, *airPatchChar, concat(code, bigEndian(address, 2), bigEndian(length, 1), data),
                   WriteType::WithResponse);
}

void AldunMyPeripheral::vendorWrite(std::uint8_t code, std::uint16_t address, ByteView data) {
    data = data.first(std::min(data.size(), kMaxVendorData));
    vendorCommand(code, address, data.size(), data);
}

void AldunMyPeripheral::readMemoryValue(std::uint16_t address, int length) {
    vendorCommand(kReadMemory, address, length);
}

void AldunMyPeripheral::readE2promValue(std::uint16_t address, int length) {
    vendorCommand(kReadEeprom, address, length);
}

void AldunMyPeripheral::writeMemoryValue(std::uint16_t address, ByteView data) {
    vendorWrite(kWriteMemory, address, data);
}

void AldunMyPeripheral::writeE2promValue(std::uint16_t address, ByteView data) {
    vendorWrite(kWriteEeprom, address, data);
}

void AldunMyPeripheral::changePeripheralName(const QString& name) {
    if (!airPatchChar) return;
    if (!vendorMPEnable_) {
        sendVendorMPEnable();
        queuedTask_.push_back([=, this] { changePeripheralName(name); });
        return;
    }
    writeE2promValue(kNameInEeprom, nameField(name, 0));
    deviceName_ = nameField(name, ' ');
    airPatchAction_ = RenameStep::Eeprom;
    queuedTask_.push_back([=, this] { changePeripheralNameMemory(name); });
}

void AldunMyPeripheral::changePeripheralNameMemory(const QString& name) {
    if (!airPatchChar) return;
    writeMemoryValue(kNameInMemory, nameField(name, 0));
    airPatchAction_ = RenameStep::Memory;
}

void AldunMyPeripheral::checkQueuedTask() {
    if (queuedTask_.empty()) return;
    const Work task = std::move(queuedTask_.front());
    queuedTask_.pop_front();
    task();
}

void AldunMyPeripheral::updateAirPatchEvent(ByteView event) {
    ByteReader in(event);
    const bool isGood = in.u8() == 0;
    const std::uint8_t code = in.u8();
    if (code == kVendorModeEnable && isGood) {
        checkQueuedTask();
    } else if (code == kReadMemory && isGood) {
        const std::uint16_t address = in.u16();
        const ByteView data = in.take(in.u8());
        if (in.ok()) tell(proprietaryDelegate, &Delegate::didReceiveMemoryAddress, address, data);
    } else if (code == kWriteMemory) {
        onMemoryWritten(isGood);
    } else if (code == kWriteEeprom && airPatchAction_ == RenameStep::Eeprom) {
        onEepromWritten(isGood);
    }
}

void AldunMyPeripheral::onMemoryWritten(bool isGood) {
    // The rename ends with its own answer, so that a later write is reported as a write.
    if (airPatchAction_ == RenameStep::Memory) {
        airPatchAction_ = RenameStep::None;
        tell(proprietaryDelegate, &Delegate::didChangePeripheralName,
             isGood ? ModuleError() : AldunLinkError{kRenameFailed, -3, "Write device name to Xmemory fail!"});
    } else {
        tell(proprietaryDelegate, &Delegate::didWriteMemoryAddress,
             isGood ? ModuleError() : AldunLinkError{"Write Memory Address fail!", -3, "Write to Xmemory fail!"});
    }
}

void AldunMyPeripheral::onEepromWritten(bool isGood) {
    if (isGood) return checkQueuedTask();
    // A rename that failed leaves no step of it for a later answer to run.
    airPatchAction_ = RenameStep::None;
    queuedTask_.clear();
    tell(proprietaryDelegate, &Delegate::didChangePeripheralName,
         AldunLinkError{kRenameFailed, -2, "Write device name to EEPROM fail!"});
}

}  // namespace vantelo::aldun
