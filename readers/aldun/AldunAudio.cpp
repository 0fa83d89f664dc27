#include "readers/aldun/AldunAudio.h"

#include "platform/core/Shared.h"
#include "platform/devices/Devices.h"
#include "readers/aldun/protocol/Frames.h"
#include "readers/aldun/protocol/Hex.h"

namespace vantelo::aldun {
namespace {

using Listener = ZAdirudStateChangedListener;

constexpr int kFullVolume = 100;

}  // namespace

AldunAudio& AldunAudio::getInstance() {
    static Shared<AldunAudio> instance([] { return new AldunAudio; });
    return *instance;
}

AldunAudio::AldunAudio()
    : AldunFacade({.getMac1Seconds = 6,
                   .remembersMac = true,
                   .takesRecordTime = [](std::uint8_t ctrlMode) { return (ctrlMode & 0x02) != 0; }}),
      recorder_([this](ByteView frame, ReceiveChain chain) { deliver(frame, chain); }) {}

void AldunAudio::tellEvent(void (Listener::*event)()) {
    if (eventListener_) (eventListener_.get()->*event)();
}

void AldunAudio::open() {
    NotificationCenter::observe(*this, AudioJack::kRouteChanged, [this] {
        log_("执行了一次监听");
        if (hasHeadset() == isPlugged_) return;
        if (isPlugged_) log_(" 断开设备");
        reportHeadset(!isPlugged_);
    });
    reportHeadset(hasHeadset());
}

void AldunAudio::close() {
    StopRec();
    stopPlayQueue();
    NotificationCenter::stopObserving(*this, AudioJack::kRouteChanged);
}

bool AldunAudio::hasHeadset() {
    return devices().audioJack->route() == AudioRoute::HeadsetWithMicrophone;
}

void AldunAudio::reportHeadset(bool isPlugged) {
    isPlugged_ = isPlugged;
    isPlugged ? MicIn() : MicOut();
}

void AldunAudio::reportNoHeadset() {
    tell(&Listener::onError, arrival::kNoHeadset, QString("耳机未插入"));
}

void AldunAudio::setVloumn(int volume) {
    devices().audioJack->setVolume(static_cast<float>(std::clamp(volume, 0, kFullVolume)) / kFullVolume);
}

float AldunAudio::getVloumn() {
    return kFullVolume * devices().audioJack->volume();
}

void AldunAudio::setCommmunicatinMode(int mode) {
    static constexpr struct {
        int sendMode, recvMode;
        bool usesF2F4k;
    } kModes[] = {{1, 0, false}, {0, 0, true}, {0, 0, true}, {1, 1, false}};
    cMode_ = mode;
    if (mode < 0 || mode >= std::ssize(kModes)) return;
    setMode(kModes[mode].sendMode, kModes[mode].recvMode);
    setF2F4k(kModes[mode].usesF2F4k);
}

void AldunAudio::setMode(int sendMode, int recvMode) {
    player_.sendMode = sendMode;
    recorder_.recvMode = recvMode;
}

void AldunAudio::setF2F4k(bool isOn) {
    recorder_.usesF2F4k = isOn;
    if (isOn) setMode(0, 0);
}

int AldunAudio::playCmd(std::string_view commandText) {
    const std::optional<Duration> allowed = announce(commandText);
    if (allowed) log_("超时时间：", std::chrono::duration<double>(*allowed).count());
    if (!isPlugged_) {
        // A key repair under way would otherwise take a later parameter reply for its own.
        endKeyRepair();
        if (!readsCardsToCallback()) tell(&Listener::dataArrive, nullptr, arrival::kNoHeadset);
        reportNoHeadset();
        return -1;
    }
    FskEncoder& encoder = recorder_.usesF2F4k ? f2f4k_ : sendsPlainFrames() ? fsk1000_ : fsk1200_;
    const Bytes command = hexToBytes(commandText);
    if (!allowed || command.empty() || !encoder.fits(command)) {
        refuse();
        return -1;
    }
    ksnPending_ = false;
    armTimer(*allowed);
    // The player may still be reading the encoder's samples.
    player_.stop();
    play(encoder.encode(command));
    return 0;
}

void AldunAudio::playVocBuf(std::span<const Sample> samples) {
    player_.stop();
    mbuf_.assign(samples.begin(), samples.end());
    play(mbuf_);
}

void AldunAudio::play(std::span<const Sample> samples) {
    if (!player_.start(samples, (recorder_.usesF2F4k ? F2F4k : Fsk1000).sampleRate))
        qCWarning(aldunLog, "The sound device does not play.");
}

void AldunAudio::StartRec() {
    if (!isPlugged_) {
        log_("Mic Not In,Recording Not Start");
        return reportNoHeadset();
    }
    if (!recorder_.start()) qCWarning(aldunLog, "The sound device does not record.");
}

void AldunAudio::Request_GetKsn() {
    ksnRetDataSize_ = 0;
    if (playCmd("000200030000") == 0) ksnPending_ = true;
}

void AldunAudio::Request_Exit() {
    send({Op::Exit, 4});
}

void AldunAudio::f2f_getksn() {
    send({Op::GetKsn, 0});
}

void AldunAudio::request_cardNo() {
    Request_GetCardNo(64);
}

void AldunAudio::request_TrackExpress() {
    Request_GetTrackPlaintext(4);
}

void AldunAudio::startDetector(int mode, ByteView random, ByteView data, int time) {
    context_.swipeMode = mode;
    send(HandleData(Op::Swipe, time).byte(mode).field(random).field(data));
}

// The value travels in the place of the time-out.
void AldunAudio::cashboxControl(int value) {
    send({Op::Cashbox, value});
}

void AldunAudio::updateStatus1() {
    if (std::exchange(ksnPending_, false))
        tellOnMain(&Listener::onError, arrival::kTimedOut, QString("命令获取失败"));
    else if (readsCardsToCallback())
        tellOnMain(&Listener::onTimeout);
    else
        tell(&Listener::dataArrive, nullptr, arrival::kTimedOut);
}

void AldunAudio::deliver(ByteView frame, ReceiveChain chain) {
    setRetdata(frame);
    // Before any callback, which may send the next command.
    itTimer_.cancel();
    if (Reply::opOf(frame) == Op::GetKsn) ksnPending_ = false;
    if (chain == ReceiveChain::ZeroCross) {
        ksnRetDataSize_ = frame.size();
        if (interceptStatus(frame)) return;
    }

    RetData record;
    const ParseCode code = ParseResult(frame, record);
    if (code == ParseCode::Record)
        tell(&Listener::dataArrive, &record, arrival::kParsed);
    else if (code == ParseCode::Malformed)
        tell(&Listener::onError, kDamagedReply, QString(kLengthErrorText));
    else if (chain == ReceiveChain::F2F4k)
        reportF2F4k(code);
    else if (chain == ReceiveChain::ZeroCross)
        reportZeroCross(code, frame);
}

// One status is reported with no word of the command that it answers.
bool AldunAudio::interceptStatus(ByteView frame) {
    constexpr int kBareStatus = 10;
    if (frame.size() < Reply::kMinSize || frame[Reply::kStatusPosition] != kBareStatus) return false;
    endKeyRepair();
    const RetData record{.status = kBareStatus};
    tell(&Listener::dataArrive, &record, arrival::kParsed);
    return true;
}

void AldunAudio::reportF2F4k(ParseCode code) {
    if (code == ParseCode::WaitingForCard) return tell(&Listener::onWaitingForCardSwipe);
    if (code == ParseCode::BusyWithChip) return tell(&Listener::EmvOperationWaitiing);
    if (code == ParseCode::ChipInserted) return tellEvent(&Listener::onICcardInput);
    reportFailure(code);
}

void AldunAudio::reportZeroCross(ParseCode code, ByteView frame) {
    if (code == ParseCode::CardDelivered) return tellEvent(&Listener::secondReturnDataFromVuZira);
    if (code == ParseCode::WaitingForCard) {
        const bool isOperation = frame[Reply::kCodePosition] >> 4 == 9;
        return tellEvent(isOperation ? &Listener::onWaitingForCardSwipe : &Listener::onWaitingForCardSwipeForVuZira);
    }
    if (code != ParseCode::CommandFailed) reportFailure(code);
}

void AldunAudio::reportFailure(ParseCode code) {
    static constexpr struct {
        ParseCode code;
        int status;
        const char* text;
    } kFailures[] = {
        {ParseCode::ChipFailed, status::kChipFailed, "ic卡操作失败，请重新插卡"},
        {ParseCode::BadSwipe, status::kBadSwipe, "磁道数据解析失败，请重新刷卡"},
        {ParseCode::UnknownCommand, status::kUnknownCommand, "不识别的子命令"},
        {ParseCode::CommandFailed, status::kCommandFailed, "命令失败"},
    };
    if (code == ParseCode::TimedOut) return tell(&Listener::onTimeout);
    for (const auto& failure : kFailures)
        if (failure.code == code) tell(&Listener::onError, failure.status, QString(failure.text));
}

}  // namespace vantelo::aldun
