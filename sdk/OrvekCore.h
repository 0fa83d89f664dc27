#pragma once

#include "sdk/Audio/OVAudio.h"
#include "sdk/Bluetooth/BLECommunication.h"
#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/BusinessLib/ReaderFrame.h"
#include "sdk/FrameBuffer.h"
#include "sdk/OrvekDelegate.h"

namespace vantelo::sdk {

// The inside of Orvek. It carries the dispatcher's results to the reader, the payment server or the host,
// rewrites unanswered frames, and runs the connect chain: device information, device authentication, work keys.
class OrvekCore : public BLECommunicationDelegate, public OVAudioDelegate, public FrameBufferDelegate {
public:
    explicit OrvekCore(const QString& initData);

    const QString& initData() const { return initData_; }
    void setDeviceType(int deviceType);
    void connect(FoundDevice device);
    void disconnect();
    void initAudio();
    void connectByAudio();
    QString exec(int type, const QString& params);

    Weak<OrvekDelegate> delegate;
    std::unique_ptr<OVAudio> audio;

private:
    using Outcome = businesslib::Result<businesslib::Output>;
    enum class CommunicationMode { None, Bluetooth, Audio };

    // OrvekCore.cpp: requests and replies.
    QString requestWithMsgType(int type, std::string_view params = {});
    void onReadFrame(const Bytes& frame, int tag) override;
    void didReceiveFromServer(const Bytes& reply);
    // False for an answer, which is not to be sent anywhere.
    bool send(const businesslib::Output& output);
    void requestPosWithFrame(const Bytes& frame, int messageType);
    void write(const Bytes& frame, int messageType);
    void reRequest();
    // True for the answer to the issuer's answer once the host has asked for the next chip step; it answers nobody.
    bool takeLateIssuerAnswer(const Bytes& frame);
    void endIssuerAnswerWait();
    void respond(const Outcome& outcome, const QString& frame);

    // OrvekCoreLink.cpp: the link and the connect chain.
    void didFoundDevice(const FoundDevice& device, const FoundDevices& all) override;
    void onScanFinished(const FoundDevices& devices) override;
    void didConnected() override;
    void didUpdateValue(const Bytes& value) override;
    void didDisconnected() override;
    void didReceiveFromAudio(const Bytes& bytes) override;
    void headsetPluggIn() override;
    void headsetPullOut() override;
    void tellOnceSettled(void (OrvekDelegate::*event)());
    void forgetLink();
    bool authenticatesReader() const;
    // False when the reply is the host's to hear.
    bool continueChain(const businesslib::Output& reply);
    void requestStep(int step, std::string_view params = {});
    void getDeviceInfo();
    void deviceAuth();
    void syncWK();

    // OrvekCoreExchange.cpp: the blocking exchange through which the phone's kernel talks to a chip.
    void offerExchange();
    std::optional<Bytes> exchange(ByteView frame);
    // True for a reply to such an exchange, awaited or late, which is never the dispatcher's.
    bool takeExchangeReply(const Bytes& frame);

    BLECommunication& bt_ = BLECommunication::sharedInstance();
    FrameBuffer frameBuffer_{this}, frameBufferAudio_{this};
    QString initData_;
    int workMode_ = 0;
    int authType_ = 0;

    CommunicationMode communicationMode_ = CommunicationMode::None;
    bool isBTConnected_ = false;
    Timer linkUpTimer_;
    // From connect() until the host's next request.
    bool isChainRunning_ = false;
    // The one reply that moves the chain on. Any other is a repeat, or a reader trying to skip its authentication.
    int awaitedStep_ = MSG_TYPE_NONE;
    std::string deviceSn_;

    int msgType_ = MSG_TYPE_NONE;
    CountdownTimer requestTimer_;
    Bytes request_;
    int requestTimes_ = 0;
    // Runs from the write of the issuer's answer until the reader answers it. Meanwhile the next chip step is held,
    // so that the reader's answers to the two cannot be taken one for the other.
    Timer issuerAnswerWait_;
    struct Frame {
        Bytes bytes;
        int messageType;
    };
    std::optional<Frame> heldChipStep_;
    // The host has asked for a chip step since the issuer's answer, held or given way: the answer to the issuer's
    // answer is nobody's now.
    bool isIssuerAnswerLate_ = false;

    struct Exchange {
        bool isOver = false;
        std::optional<Bytes> reply;
    };
    std::optional<Exchange> exchange_;
};

}  // namespace vantelo::sdk
