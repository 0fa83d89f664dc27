#pragma once

#include "platform/core/RunLoop.h"
#include "readers/zezov-transport/TransportTypes.h"
#include "readers/zezov-transport/bluetooth/GA_BTv4Discovery.h"
#include "readers/zezov-transport/bluetooth/GA_BTv4PeripheralService.h"
#include "readers/zezov-transport/bluetooth/LinkDelegates.h"

namespace vantelo::zezov {

// The Bluetooth LE link: its state, its timers and the relaying of its events. With no radio under it, it connects
// only when told that a service's characteristics were found.
class GA_GenericBTv4Controller : public Owner {
public:
    static GA_GenericBTv4Controller& sharedInstance();
    void releaseSharedController();

    void setObjClientCode(int code);
    bool isConnectedBTv4Device() const { return isConnectedBTv4Device_; }

    void scanBTv4(const QStringList& names, int scanTimeout, int minRSSI, float refreshInterval);
    void stopScanBTv4();
    bool isScanTimerRunning() const { return timer_ScanBTv4Timeout_.isActive(); }
    void connectBTv4(const QVariant& /*peripheral*/) {}
    void disconnectBTv4() {}
    void readRssiOfConnectedDevice() {}
    void startTimer_CharacteristicNotFound();
    void sendBTv4Data(ByteView data, bool isWithResponse = true);
    void didEnterBackgroundNotification();
    void didEnterForegroundNotification();

    // From the discovery.
    void onPeripheralDisconnectedWithDict(const QVariantMap& details);
    void onPeripheralDisconnected();
    void onPeripheralRetrievedByUUID(const QVariantList& peripherals);
    void onCentralManagerDidReset() { connectedServices.clear(); }
    // From the discovery or a peripheral's service.
    void onBTv4Error(int code);

    // From a peripheral's service. A link restored by the system is not reported as new.
    void onCharacteristicFound_SendData(bool isRestoreState = false);
    void onCharacteristicFound_ReceiveData(bool isRestoreState = false);
    void onCharacteristicFound_SendDataWithoutResponse() { isFoundCharacteristic_SendDataWithoutResponse = true; }
    void onReceivedBTv4Data(ByteView data, const GA_BTv4PeripheralService* service);
    void onDidWriteValue();
    void onReceivedRSSI(int RSSI);

    Weak<GA_GenericBTv4ControllerDelegate> delegate;
    std::shared_ptr<GA_BTv4PeripheralService> objPeripheralService;
    std::vector<std::shared_ptr<GA_BTv4PeripheralService>> connectedServices;
    QStringList targetDeviceNameArray;
    // In seconds; 0 or less means no timer.
    int scanDeviceTimeout;
    int characteristicNotFoundTimeout;
    int minRSSI;
    bool isFoundCharacteristic_SendDataWithoutResponse;

private:
    GA_GenericBTv4Controller() { releaseSharedController(); }

    void startTimer(Timer& timer, int seconds, Work onTimeout);
    void triggerCallback_onBTv4DeviceConnected(bool isRestoreState);

    int objClientCode_;
    bool isConnectedBTv4Device_;
    bool isFoundCharacteristic_SendData_;
    bool isFoundCharacteristic_ReceiveData_;
    Timer timer_ScanBTv4Timeout_;
    Timer timer_CharacteristicNotFoundTimeout_;
};

}  // namespace vantelo::zezov
