#include "readers/zezov-transport/bluetooth/GA_GenericBTv4Controller.h"

#include "platform/core/Shared.h"
#include "readers/zezov-transport/TransportLog.h"
#include "readers/zezov-transport/bluetooth/Packets.h"

namespace vantelo::zezov {
namespace {

constexpr char kReaderService[] = "FFA0";
constexpr int kCharacteristicNotFoundError = 6;
constexpr int kWrongServiceError = 7;

}  // namespace

GA_GenericBTv4Controller& GA_GenericBTv4Controller::sharedInstance() {
    static Shared<GA_GenericBTv4Controller> controller([] { return new GA_GenericBTv4Controller; });
    return *controller;
}

void GA_GenericBTv4Controller::releaseSharedController() {
    renew();
    GA_BTv4Discovery::sharedInstance().stopScanning();
    delegate = nullptr;
    objPeripheralService.reset();
    connectedServices.clear();
    targetDeviceNameArray.clear();
    scanDeviceTimeout = 1;
    characteristicNotFoundTimeout = 10;
    minRSSI = -127;
    objClientCode_ = kStuffedC05Client;
    isConnectedBTv4Device_ = isFoundCharacteristic_SendData_ = isFoundCharacteristic_ReceiveData_ = false;
    isFoundCharacteristic_SendDataWithoutResponse = false;
}

void GA_GenericBTv4Controller::setObjClientCode(int code) {
    objClientCode_ = GA_BTv4Discovery::sharedInstance().objClientCode = code;
}

void GA_GenericBTv4Controller::scanBTv4(const QStringList& names, int scanTimeout, int weakestRSSI,
                                        float refreshInterval) {
    GA_BTv4Discovery& discovery = GA_BTv4Discovery::sharedInstance();
    discovery.clearFoundPeripherals();
    targetDeviceNameArray = discovery.targetDeviceNameArray = names;
    scanDeviceTimeout = scanTimeout;
    minRSSI = weakestRSSI;
    // A scan that finds nothing has nothing to report when it ends.
    startTimer(timer_ScanBTv4Timeout_, scanDeviceTimeout, [] {});
    discovery.objClientCode = objClientCode_;
    discovery.rssiRefreshInterval = refreshInterval;
    discovery.startScanningForUUIDString(kReaderService);
}

void GA_GenericBTv4Controller::stopScanBTv4() {
    timer_ScanBTv4Timeout_.cancel();
    GA_BTv4Discovery::sharedInstance().stopScanning();
}

void GA_GenericBTv4Controller::startTimer_CharacteristicNotFound() {
    startTimer(timer_CharacteristicNotFoundTimeout_, characteristicNotFoundTimeout,
               [this] { onBTv4Error(kCharacteristicNotFoundError); });
}

void GA_GenericBTv4Controller::startTimer(Timer& timer, int seconds, Work onTimeout) {
    if (seconds > 0) timer = RunLoop::main().after(*this, std::chrono::seconds(seconds), std::move(onTimeout));
}

void GA_GenericBTv4Controller::sendBTv4Data(ByteView data, bool isWithResponse) {
    // Held for the call, since the link may drop during it.
    if (const auto service = objPeripheralService) service->sendData(data, isWithResponse);
}

void GA_GenericBTv4Controller::didEnterBackgroundNotification() {
    for (const auto& service : connectedServices) service->enteredBackground();
}

void GA_GenericBTv4Controller::didEnterForegroundNotification() {
    for (const auto& service : connectedServices) service->enteredForeground();
}

void GA_GenericBTv4Controller::onPeripheralDisconnected() {
    isConnectedBTv4Device_ = false;
    timer_CharacteristicNotFoundTimeout_.cancel();
    objPeripheralService.reset();
}

void GA_GenericBTv4Controller::onPeripheralDisconnectedWithDict(const QVariantMap& details) {
    onPeripheralDisconnected();
    if (delegate) delegate->onBTv4DeviceDisconnectedWithDict(details);
}

void GA_GenericBTv4Controller::onPeripheralRetrievedByUUID(const QVariantList& peripherals) {
    if (delegate) delegate->onBTv4PeripheralRetrievedByUUID(peripherals);
}

void GA_GenericBTv4Controller::onBTv4Error(int code) {
    if (delegate) delegate->onBTv4Error(code);
}

void GA_GenericBTv4Controller::onCharacteristicFound_SendData(bool isRestoreState) {
    isFoundCharacteristic_SendData_ = true;
    triggerCallback_onBTv4DeviceConnected(isRestoreState);
}

void GA_GenericBTv4Controller::onCharacteristicFound_ReceiveData(bool isRestoreState) {
    isFoundCharacteristic_ReceiveData_ = true;
    triggerCallback_onBTv4DeviceConnected(isRestoreState);
}

void GA_GenericBTv4Controller::triggerCallback_onBTv4DeviceConnected(bool isRestoreState) {
    if (!isFoundCharacteristic_SendData_ || !isFoundCharacteristic_ReceiveData_) return;
    isFoundCharacteristic_SendData_ = isFoundCharacteristic_ReceiveData_ = false;
    if (std::exchange(isConnectedBTv4Device_, true) || isRestoreState) return;
    timer_CharacteristicNotFoundTimeout_.cancel();
    if (delegate) delegate->onBTv4DeviceConnected();
}

void GA_GenericBTv4Controller::onReceivedBTv4Data(ByteView data, const GA_BTv4PeripheralService* service) {
    constexpr int kClients[] = {kStuffedC05Client, kC09Client, kC08PacketClient, kC10Client, kIntegratedClient};
    if (service != objPeripheralService.get()) return onBTv4Error(kWrongServiceError);
    if (!std::ranges::count(kClients, objClientCode_))
        qCWarning(transportLog, "*** Not Yet Implemented ***");
    else if (delegate)
        delegate->onBTv4DataReceived(data);
}

void GA_GenericBTv4Controller::onDidWriteValue() {
    if (delegate && confirmsWrites(objClientCode_)) delegate->onBTv4DidWriteValue();
}

void GA_GenericBTv4Controller::onReceivedRSSI(int RSSI) {
    if (delegate) delegate->onBTv4ReceivedRSSI(RSSI);
}

}  // namespace vantelo::zezov
