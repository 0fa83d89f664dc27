#pragma once

#include "platform/core/Shared.h"
#include "readers/aldun/AldunFacade.h"
#include "readers/aldun/CommunicationCallBack.h"
#include "readers/aldun/DeviceSearchListener.h"
#include "readers/aldun/protocol/Hex.h"

namespace vantelo::aldun {

class ADBluetoothController;

// The one object through which the application finds, connects and drives Aldun Bluetooth readers.
// Time-outs are in milliseconds, of which whole seconds count. Listeners are held weakly.
class AldunCommunicationManagerBase : public AldunFacade {
public:
    // The kind whose card data go to onDecodeCompleted() and whose silence is reported by onTimeout().
    static constexpr int kBluetoothReader = 6;

    // The first call blocks until the radio's state is known.
    static AldunCommunicationManagerBase& getInstance();

    void setDebug(int level);
    void setDeviceKind(int kind) { deviceTag_ = kind; }
    int getDeviceKind() const { return deviceTag_; }
    // Null detaches.
    void setCommunication(CommunicationCallBack* communication);
    CommunicationCallBack* communication() const { return communication_.get(); }

    int searchDevices(DeviceSearchListener* listener, long timeout);
    void stopSearching();

    // Blocks for up to three attempts. Gives 0 when connected, else -1.
    int openDevice(const QString& identifier, CommunicationCallBack* cbDelegate, long timeout);
    // The same for a device that the current search has reported.
    int openDevice(const Peripheral& device, CommunicationCallBack* cb, long timeout);
    // Blocks until the link is down.
    void closeDevice();
    bool isConnected() const;

    void Request_GetKsn();
    // Ends whatever the reader is waiting for.
    void Request_Exit();
    // The keys are hexadecimal, one for each index.
    void Request_ReNewTMK2(const std::vector<int>& indexes, const QStringList& MainKeys, int time);
    using AldunFacade::stat_DezErezor;
    void stat_DezErezor(const CardRead& read, ByteView TitleInPutCard, ByteView TitleInPutPwd);

    // Adds the MAC, starts the command timer and sends. Gives 0 whatever the link's state, or -1 for a text that
    // is too short or too long, which is reported at once as a time-out.
    int mySendData(std::string_view commandText);

    ADBluetoothController& controller() { return *controller_; }
    // What a central does with a reply, which ends the wait of the command, and with the loss of its link.
    ParseCode takeReply(ByteView frame, RetData& record);
    void abandonCommand();
    std::int64_t tCount() const { return tCount_; }
    void setTCount(std::int64_t count) { tCount_ = count; }

    // For the application's use; the driver does not read them.
    QString cardMsg;
    QString pinMsg;

private:
    friend class Shared<AldunCommunicationManagerBase>;

    AldunCommunicationManagerBase();
    ~AldunCommunicationManagerBase() override;

    AldunListener* listener() const override { return communication(); }
    void transmit(std::string_view commandText) override { mySendData(commandText); }
    void reportTimeout() override { updateStatus(); }
    std::optional<ParseCode> dispatch(Reply& reply) override;

    template <class Device>
    int open(const Device& device, Weak<CommunicationCallBack> callback, long timeout);
    void updateStatus();
    bool isBluetoothReader() const { return deviceTag_ == kBluetoothReader; }

    ParseCode calledTranPinComplete1(Reply& reply);
    ParseCode reportDeviceKind(Reply& reply);
    ParseCode reportParameters(Reply& reply);
    ParseCode reportChipCompletion(Reply& reply);
    ParseCode reportCard(Reply& reply);
    ParseCode reportCardProgress(Reply& reply);

    std::unique_ptr<ADBluetoothController> controller_;
    // Whether getInstance() has given the radio its time to start.
    bool hasWaited_ = false;
    Weak<CommunicationCallBack> communication_;
    Timer ttimer_;
    int deviceTag_ = -1;
    std::int64_t tCount_ = 0;
};

}  // namespace vantelo::aldun
