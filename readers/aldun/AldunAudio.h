#pragma once

#include "readers/aldun/AldunFacade.h"
#include "readers/aldun/ZAdirudStateChangedListener.h"
#include "readers/aldun/audio/FskEncoder.h"
#include "readers/aldun/audio/VocPlayer.h"
#include "readers/aldun/audio/VocRecorder.h"

namespace vantelo::aldun {

// Drives an Aldun reader through the headset jack. Call setEventListener(), open(), setCommmunicatinMode() and
// StartRec(), then send commands. Many replies stop the recording, so call StartRec() before each command.
class AldunAudio : public AldunFacade {
public:
    static AldunAudio& getInstance();

    void setEventListener(ZAdirudStateChangedListener* listener) { eventListener_ = listener; }
    ZAdirudStateChangedListener* eventListener() const { return eventListener_.get(); }
    void setDebug(int level) { log_.isOn = level != 0; }

    // Reports whether a reader is plugged in, and every change until close().
    void open();
    void close();
    static bool hasHeadset();
    void MicIn() { tellEvent(&ZAdirudStateChangedListener::onDevicePlugged); }
    void MicOut() { tellEvent(&ZAdirudStateChangedListener::onDeviceUnPlugged); }
    // From 0 to 100.
    static void setVloumn(int volume);
    static float getVloumn();

    // Mode  sending  receiving       card read
    // none  Fsk1000  ZeroCross       swipe only
    // 0     Fsk1200  ZeroCross
    // 1     F2F4k    F2F4k           to dataArrive()
    // 2     F2F4k    F2F4k           to onDecodeCompleted()
    // 3     Fsk1200  DelayMultiply
    void setCommmunicatinMode(int mode);
    int getCommunicationMode() const { return cMode_; }
    void setMode(int sendMode, int recvMode);
    int getSendMode() const { return player_.sendMode; }
    int getRecvMode() const { return recorder_.recvMode; }
    void setF2F4k(bool isOn);
    // The profile alone decides whether a frame has a MAC.
    void setMac(bool) {}

    // Starts the command timer and plays. Gives 0, or -1 without a headset or for a command that does not fit, which
    // is reported at once as a time-out.
    int playCmd(std::string_view commandText);
    void playVocBuf(std::span<const Sample> samples);
    void stopPlayQueue() { player_.stop(); }
    void pausePlayQueue() { player_.pause(); }
    void StartRec();
    void StopRec() { recorder_.stop(); }
    void stopRecord() { StopRec(); }
    VocRecorder& recorder() { return recorder_; }

    // The last reply frame.
    const Bytes& retdata() const { return retdata_; }
    void setRetdata(ByteView frame) { retdata_ = toBytes(frame); }

    void Request_GetKsn();
    void Request_Exit();
    void f2f_getksn();
    void request_cardNo();
    void request_TrackExpress();
    // Both ask for a swipe.
    void startDetector(int mode, ByteView random, ByteView data, int time);
    void f2f_getMiWenCiKa(int mode, int timeout, ByteView rand, ByteView fjData) {
        startDetector(mode, rand, fjData, timeout);
    }
    void cashboxControl(int value);

private:
    AldunAudio();

    AldunListener* listener() const override { return eventListener(); }
    void transmit(std::string_view commandText) override { playCmd(commandText); }
    void reportTimeout() override { updateStatus1(); }
    // The refused command takes the place of a KSN request too.
    void refuse() override {
        ksnPending_ = false;
        AldunFacade::refuse();
    }
    std::optional<ParseCode> dispatch(Reply& reply) override;

    void tellEvent(void (ZAdirudStateChangedListener::*event)());
    void reportHeadset(bool isPlugged);
    void reportNoHeadset();
    void play(std::span<const Sample> samples);
    void updateStatus1();
    void deliver(ByteView frame, ReceiveChain chain);
    bool interceptStatus(ByteView frame);
    void reportF2F4k(ParseCode code);
    void reportZeroCross(ParseCode code, ByteView frame);
    void reportFailure(ParseCode code);

    bool sendsPlainFrames() const { return getSendMode() == 0; }
    bool getsKsnWithSerial() const { return recorder_.usesF2F4k || getSendMode() == 1; }
    bool readsCardsToRecord() const { return cMode_ == kRecordMode; }
    bool readsCardsToCallback() const { return cMode_ == kCallbackMode; }

    ParseCode finish(ParseCode code);
    ParseCode reportKsnAndVersion(Reply& reply);
    ParseCode finishOnSuccess(Reply& reply);
    ParseCode reportCardNumber(Reply& reply);
    ParseCode reportSwipe(Reply& reply);
    ParseCode reportInit(Reply& reply) { return finish(calldeInitComplete(reply)); }
    ParseCode reportEncryption(Reply& reply) { return finish(calledEncComplete(reply)); }
    ParseCode calledTranPinComplete(Reply& reply);
    ParseCode keepMac(Reply& reply);
    ParseCode calldelegateKind(Reply& reply);
    ParseCode calldelegateParam(Reply& reply);
    ParseCode calldelegateIcReturnData(Reply& reply);
    ParseCode reportCard(Reply& reply);
    ParseCode reportCardProgress(Reply& reply);
    ParseCode reportReadStatus(const Reply& reply);
    ParseCode failCommand();

    static constexpr int kRecordMode = 1;
    static constexpr int kCallbackMode = 2;

    Weak<ZAdirudStateChangedListener> eventListener_;
    FskEncoder fsk1000_{Fsk1000}, fsk1200_{Fsk1200}, f2f4k_{F2F4k};
    std::vector<Sample> mbuf_;
    VocPlayer player_;
    VocRecorder recorder_;
    int cMode_ = 0;
    bool isPlugged_ = false;
    bool ksnPending_ = false;
};

}  // namespace vantelo::aldun
