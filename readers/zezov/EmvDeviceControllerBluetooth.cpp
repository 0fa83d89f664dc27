/*
 * Runs the reader's Bluetooth LE link from scan through connection and retries to disconnection,
 * and keeps the core's mode and state in step with the transport's callbacks. A public call first
 * passes the mode check, then hands the work to the transport, whose answers come back through the
 * onBTv4 methods. Failed attempts and early disconnections share one retry count in
 * temp_.bluetooth: while it is above zero they schedule a reconnect, and at zero they are raised
 * or reported. A new link is first used for the start-up command, and settling the connection sets
 * the count to zero. Bluetooth classic events only update the mode, state and flags, or are
 * reported and logged.
 */
#include "readers/zezov/CoreLog.h"
#include "readers/zezov/EmvDeviceController.h"

namespace vantelo::zezov {
namespace {

using enum ControllerState;
using enum CommunicationMode;

// Counts the reconnects that follow the first attempt, so a peripheral can be tried nine times in
// all. The pauses alone then add up to 8 x 2.1 s = 16.8 s.
constexpr int kReconnectAttempts = 8;
constexpr Duration kReconnectDelay = 2100ms;
// Reconnects use this value and not the timeout the caller gave, which applies to the first
// attempt.
constexpr int kReconnectTimeout = 10;

// The error codes of the transport's Bluetooth LE link.
enum BTv4Error {
    kFailedToConnect = 0,
    kSystemError = 1,
    kConnectionTimeout = 2,
    kServiceError = 3,
    kCancelled = 4,
    kNotAPeripheral = 5,
    kCharacteristicNotFound = 6,
    kCharacteristicError = 7,
};

Refusal btv4Failure(const QString& reason) {
    return {Global::BTv4FailToStart, "EmvDeviceErrorType_BTv4FailToStart: " + reason};
}

Refusal alreadyConnected() {
    return {Global::BTv4AlreadyConnected, "EmvDeviceErrorType_BTv4AlreadyConnected"};
}

}  // namespace

// Passes when no link is in use or the link is already Bluetooth LE; any other mode, Bluetooth
// classic included, is refused. The refusal is raised here, so callers just return.
bool EmvDeviceController::passesBluetoothModeCheck() {
    if (isInMode(None) || isInMode(BTv4)) return true;
    triggerInvalidModeError();
    return false;
}

// Asks for it to be switched on if it is not.
bool EmvDeviceController::isBluetoothOn() {
    if (!transport_.isCBCentralManagerStatePoweredOff()) return true;
    raise({PS_onRequestEnableBluetoothInSettings});
    return false;
}

// Scanning

void EmvDeviceController::scanBTv4(const QStringList& names, int scanTimeout) {
    updateClientSetting();
    if (!passesBluetoothModeCheck() || !isBluetoothOn()) return;
    if (transport_.isBluetoothUnsupported())
        return report({Global::BTv4Unsupported, "EmvDeviceErrorType_BTv4Unsupported"});
    if (transport_.isBTv4DeviceConnected()) return report(alreadyConnected());
    // Set only after every check has passed, so that a refused scan leaves the communication mode
    // as it was.
    setCommMode(BTv4);
    temp_.bluetooth.isMonitoringBTv4 = true;
    transport_.scanBTv4Devices(names, scanTimeout, 0);
}

void EmvDeviceController::stopScanBTv4() {
    if (!passesBluetoothModeCheck()) return;
    stopScanAndClearFoundPeripheralsBTv4();
    // An established connection outlives the end of the scan; the link is closed only when there
    // is none.
    if (!transport_.isBTv4DeviceConnected()) closeLink();
}

void EmvDeviceController::stopScanAndClearFoundPeripheralsBTv4() {
    temp_.bluetooth.isConnectingBTDevice = false;
    stopTimerInAllThread();
    transport_.stopScanBTv4();
    transport_.clearFoundPeripherals();
}

void EmvDeviceController::onBTv4DeviceListRefreshWithDict(const QVariantMap& lists) {
    // A list that arrives when no scan is being monitored, or once a reader is connected, is
    // dropped.
    if (!temp_.bluetooth.isMonitoringBTv4 || transport_.isBTv4DeviceConnected()) return;
    const Wrapper event{.callbackName = PS_onBTv4DeviceListRefresh,
                        .foundPeripherals = lists["foundPeripherals"].toList(),
                        .connectedPeripherals = lists["connectedPeripherals"].toList()};
    // An update in which both lists are empty raises nothing, so the delegate can't take it as a
    // sign that the peripherals have gone.
    if (!event.foundPeripherals.isEmpty() || !event.connectedPeripherals.isEmpty()) raise(event);
}

void EmvDeviceController::onBTv4ScanTimeout(const QVariantList&, const QVariantList&) {
    // Reads and clears the flag in one step, so the scan counts as over even if the method returns
    // early, and a second timeout raises no second event.
    const bool wasMonitoring = std::exchange(temp_.bluetooth.isMonitoringBTv4, false);
    if (transport_.isBTv4DeviceConnected()) return;
    closeLink();
    if (wasMonitoring) raise({PS_onBTv4ScanTimeout});
}

// Connecting

void EmvDeviceController::connectBTv4(const QVariant& peripheral, int connectTimeout) {
    auto& link = temp_.bluetooth;
    if (!passesBluetoothModeCheck() || !isBluetoothOn()) return;
    if (transport_.isBTv4DeviceConnected()) return report(alreadyConnected());
    if (link.isMonitoringBTv2)
        return report({Global::InvalidFunctionInBTv2Mode,
                       "EmvDeviceErrorType_InvalidFunctionInBTv2Mode: Can only monitor BTv2 or BTv4 at once."});
    if (link.isConnectingBTDevice) {
        qCInfo(coreLog) << "Connecting BTv4 device";
        return report({Global::IllegalStateException,
                       "EmvDeviceErrorType_IllegalStateException: Can only connect a single BTv4 device at once."});
    }

    setCommMode(BTv4);
    // Must be set before the transport is asked to connect, because onBTv4Error and the disconnect
    // callback read it to choose between a retry and a final failure.
    link.connectRetryCountBTv4 = kReconnectAttempts;
    link.isConnectingBTDevice = true;
    link.isRetryingConnectionBTv4 = false;
    // Stopping the scan clears the flag again: a later connect replaces this one rather than being refused.
    stopScanAndClearFoundPeripheralsBTv4();
    // The link stays in Bluetooth LE mode, so the next connect goes ahead; a disconnect leaves the mode.
    if (!peripheral.isValid()) return report(btv4Failure("Peripheral is null."));
    link.connectBTv4Timeout = connectTimeout;
    // Kept for reconnectBTv4, which has no other source for the peripheral.
    link.tempConnectingPeripheral = peripheral;
    transport_.connectBTv4(peripheral, connectTimeout);
}

void EmvDeviceController::connectBTv4withUUID(const QString& uuid, int connectTimeout) {
    // Tested before isEmpty, which is also true for a null string; in the other order this message
    // would never be reported.
    if (uuid.isNull()) return report({Global::InvalidInput, "EmvDeviceErrorType_InvalidInput: UUID is null."});
    if (uuid.isEmpty()) return report({Global::InvalidInput, "EmvDeviceErrorType_InvalidInput: UUID is empty."});
    // Stored before the lookup, since onBTv4PeripheralRetrievedByUUID has no timeout parameter and
    // takes it from here.
    temp_.bluetooth.connectBTv4Timeout = connectTimeout;
    const QVariantList peripherals = transport_.retrievePeripheralsWithUUID(uuid);
    // An empty answer is said too, so that the caller does not wait for a connection that will not come.
    if (peripherals.isEmpty()) return report(btv4Failure("Do not found peripheral with UUID: '" + uuid + "'."));
    connectBTv4(peripherals.first(), connectTimeout);
}

void EmvDeviceController::onBTv4PeripheralRetrievedByUUID(const QVariantList& peripherals) {
    if (peripherals.isEmpty()) return report(btv4Failure("Do not found peripheral. Error 01."));
    connectBTv4(peripherals.first(), temp_.bluetooth.connectBTv4Timeout);
}

QString EmvDeviceController::getPeripheralUUID(const QVariant& peripheral) const {
    return transport_.convertPeripheralUUIDToNSString(peripheral);
}

// The connection counts once the reader has answered this start-up command and then Init.
void EmvDeviceController::onBTv4DeviceConnected() {
    setCommMode(BTv4);
    // Whatever command was pending is dropped first, so the start-up command is the first to use
    // the new link.
    forgetCommand();
    updateControllerState(WaitingForResponse);
    sendStartUpCommand();
}

void EmvDeviceController::sendStartUpCommand() {
    if (isAllowToSendCommand(kBluetoothStartUp)) sendCommand(kBluetoothStartUp, "5507003F000003E801CE"_hex);
}

void EmvDeviceController::raiseBTv4Connected() {
    raise({.callbackName = PS_onBTv4Connected, .peripheral = transport_.getConnectedPeripheral()});
}

void EmvDeviceController::settleBTv4Connected() {
    auto& link = temp_.bluetooth;
    stopTimerInAllThread();
    updateControllerState(Idle);
    link.isConnectingBTDevice = link.isRetryingConnectionBTv4 = false;
    // With the count at zero, a later loss of the link raises PS_onBTv4Disconnected. Until this
    // point a loss leads to another attempt instead.
    link.connectRetryCountBTv4 = 0;
    link.tempConnectingPeripheral.clear();
    transport_.clearFoundPeripherals();
}

// A restored link that is still connected goes straight to Idle, without a start-up command.
void EmvDeviceController::onBTv4WillRestoreState(const QVariantMap&) {
    if (!transport_.isBTv4DeviceConnected()) return;
    updateControllerState(Idle);
    setCommMode(BTv4);
}

// Failures and reconnection

void EmvDeviceController::onBTv4Error(int code) {
    switch (code) {
        case kFailedToConnect:
        case kSystemError:
            // With a count of 8, the first eight such errors each schedule a reconnect and the
            // ninth reports the failure.
            if (temp_.bluetooth.connectRetryCountBTv4 > 0) return scheduleReconnectBTv4();
            return failBTv4(code == kFailedToConnect ? "Fail to connect (FIL1)." : "Fail to connect (SYS1).");
        case kConnectionTimeout:
            // During a reconnect a timeout ends the whole series at once, however many attempts
            // remain.
            if (temp_.bluetooth.isRetryingConnectionBTv4) failBTv4("Connection timeout.");
            return;
        case kServiceError:
            return failBTv4("01");
        case kNotAPeripheral:
            return failBTv4("NotTheClassOfCBPeripheral.");
        case kCharacteristicError:
            return failBTv4("03");
        case kCancelled:
            return abandonConnectionBTv4();
        case kCharacteristicNotFound:
            // The delegate hears of this case as a connect timeout, and only after the link has
            // been taken down.
            abandonConnectionBTv4();
            disconnectBTv4AndResetState();
            return raise({PS_onBTv4ConnectTimeout});
    }
}

// The command that was to go over the link goes no more.
void EmvDeviceController::abandonConnectionBTv4() {
    resetConnectingFlagAndSelectorBTv4();
    stopScanAndClearFoundPeripheralsBTv4();
    forgetCommand();
}

void EmvDeviceController::failBTv4(const QString& reason) {
    abandonConnectionBTv4();
    closeLink();
    report(btv4Failure(reason));
}

void EmvDeviceController::onBTv4DeviceDisconnectedWithDict(const QVariantMap&) {
    if (temp_.bluetooth.connectRetryCountBTv4 > 0)
        scheduleReconnectBTv4();
    else
        raise({PS_onBTv4Disconnected});
}

void EmvDeviceController::scheduleReconnectBTv4() {
    reconnect_ = RunLoop::main().after(*this, kReconnectDelay, [this] { reconnectBTv4(); });
}

void EmvDeviceController::reconnectBTv4() {
    auto& link = temp_.bluetooth;
    qCDebug(coreLog, "*** Reconnecting peripheral %d ***", link.connectRetryCountBTv4);
    // The link may have come up during the delay; returning here leaves the retry count untouched.
    if (transport_.isBTv4DeviceConnected()) return;
    --link.connectRetryCountBTv4;
    link.isRetryingConnectionBTv4 = true;
    transport_.connectBTv4(link.tempConnectingPeripheral, kReconnectTimeout);
    // On the last attempt the count goes from 1 to 0 and the peripheral is no longer needed. It is
    // cleared only after the transport has been given it.
    if (link.connectRetryCountBTv4 == 0) link.tempConnectingPeripheral.clear();
}

void EmvDeviceController::resetConnectingFlagAndSelectorBTv4() {
    auto& link = temp_.bluetooth;
    // Without this, a reconnect already scheduled would still fire after the connection had been
    // given up.
    reconnect_.cancel();
    link.isConnectingBTDevice = link.isRetryingConnectionBTv4 = link.isMonitoringBTv4 = false;
}

// Disconnecting

void EmvDeviceController::disconnectBTv4() {
    if (passesBluetoothModeCheck()) disconnectBTv4AndResetState();
}

void EmvDeviceController::disconnectBTv4AndResetState() {
    // Outside Bluetooth LE mode this does nothing, so a link of another kind is left alone.
    if (!isInMode(BTv4)) return;
    resetConnectingFlagAndSelectorBTv4();
    ResetTimerAndResetTempData();
    closeLink();
    transport_.stopScanBTv4();
    transport_.disconnectBTv4();
}

// Unlike disconnectBTv4AndResetState, this asks nothing of the radio link itself and doesn't
// depend on the mode; it clears what the core holds about the connection and the product.
void EmvDeviceController::settleBTv4Disconnected() {
    resetConnectingFlagAndSelectorBTv4();
    ResetTimerAndResetTempData();
    transport_.clearFoundPeripherals();
    closeLink();
    updateClientSetting();
    temp_.clearDeviceProductDict();
}

void EmvDeviceController::onBTv4DidUpdateState(int state) {
    if (state == 0 || state == 1 || state == 3) qCInfo(coreLog, "EmvDeviceLog_BT_STATE_%d", state);
}

void EmvDeviceController::onBTv4ReceivedRSSI(int RSSI) {
    qCInfo(coreLog, "onBTv4ReceivedRSSI: %d", RSSI);
}

// Bluetooth classic, which the core follows but never starts

void EmvDeviceController::onBTv2DeviceConnected() {
    setCommMode(BTv2);
    stopTimerInAllThread();
    // A classic connection is Idle at once, with no start-up command sent from here.
    updateControllerState(Idle);
    temp_.bluetooth.isMonitoringBTv2 = false;
}

void EmvDeviceController::onBTv2DeviceDisconnected() {
    ResetTimerAndResetTempData();
    closeLink();
}

// The other codes are only logged: stopping Bluetooth 2, which would follow them, does nothing.
void EmvDeviceController::onBTv2Error(int code) {
    if (code == 0) return report({Global::BTv2FailToStart, "EmvDeviceErrorType_BTv2FailToStart: Init failed."});
    qCWarning(coreLog) << (code == 1   ? "EmvDeviceLog_BT_WDR_1"
                           : code == 2 ? "EmvDeviceLog_BT_ICF_1"
                                       : "EmvDeviceLog_BT_ELS_1");
}

void EmvDeviceController::stopBTv2AfterPowerDownCmd() {
    transport_.stopBTv2ConnectionAndReleaseResource();
    temp_.bluetooth.isMonitoringBTv2 = false;
    closeLink();
}

}  // namespace vantelo::zezov
