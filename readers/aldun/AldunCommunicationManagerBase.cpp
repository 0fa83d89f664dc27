#include "readers/aldun/AldunCommunicationManagerBase.h"

#include <numeric>

#include "platform/core/Configuration.h"
#include "platform/core/Shared.h"
#include "readers/aldun/bluetooth/ADBluetoothController.h"
#include "readers/aldun/protocol/Frames.h"
#include "readers/aldun/protocol/ReplyLayouts.h"

namespace vantelo::aldun {
namespace {

using Manager = AldunCommunicationManagerBase;

const auto kCommandMacKey = hexSetting("aldun/commandMacKey", 16);

constexpr int kOpenAttempts = 3;
constexpr Duration kLongestRadioStart = 10s;
// What the phone waits beyond the time that it allows the reader.
constexpr Duration kGrace = 5s;
constexpr int kBriefSeconds = 4;
constexpr int kExitSeconds = 10;

}  // namespace

Manager& Manager::getInstance() {
    static Shared<Manager> instance([] { return new Manager; });
    // Not in the constructor: work that runs during the wait may ask for the instance too.
    Manager& manager = *instance;
    if (!std::exchange(manager.hasWaited_, true))
        runUntil([&manager] { return manager.controller_->bleComplete(); }, kLongestRadioStart);
    return manager;
}

Manager::AldunCommunicationManagerBase()
    : AldunFacade({.getMac1Seconds = kBriefSeconds,
                   .remembersMac = false,
                   .takesRecordTime = [](std::uint8_t ctrlMode) { return ctrlMode == 2 || ctrlMode == 4; }}),
      controller_(std::make_unique<ADBluetoothController>(ADBluetoothController::Client{
          .parse = [this](ByteView frame, RetData& record) { return takeReply(frame, record); },
          .onLinkLost = [this] { abandonCommand(); }})) {
    controller_->open();
}

Manager::~AldunCommunicationManagerBase() = default;

void Manager::setDebug(int level) {
    log_.isOn = level != 0;
    controller_->setDebug(level);
}

void Manager::setCommunication(CommunicationCallBack* communication) {
    controller_->setCommunication(communication);
    communication_ = communication;
}

int Manager::searchDevices(DeviceSearchListener* listener, long timeout) {
    controller_->startScan();
    // On the main loop whichever loop asks, so that a search begun from a link event ends too.
    ttimer_ = RunLoop::main().after(*this, wholeSeconds(timeout), [this] { stopSearching(); });
    controller_->setAddeviceListener(listener);
    return 0;
}

void Manager::stopSearching() {
    ttimer_.cancel();
    controller_->stopScan();
    if (DeviceSearchListener* listener = controller_->addeviceListener()) listener->discoverComplete();
}

template <class Device>
int Manager::open(const Device& device, Weak<CommunicationCallBack> callback, long timeout) {
    if (ttimer_.isActive()) stopSearching();
    // Set before the wait, so that a screen that detaches meanwhile stays detached.
    setCommunication(callback.get());
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt)
        if (controller_->openDevice(device, communication(), timeout) == 0) return 0;
    return -1;
}

int Manager::openDevice(const QString& identifier, CommunicationCallBack* cbDelegate, long timeout) {
    return open(QString(identifier), cbDelegate, timeout);
}

int Manager::openDevice(const Peripheral& device, CommunicationCallBack* cb, long timeout) {
    return open(Peripheral(device), cb, timeout);
}

void Manager::closeDevice() {
    controller_->closeDevice();
}

bool Manager::isConnected() const {
    return controller_->getCommState();
}

void Manager::Request_GetKsn() {
    send({Op::GetKsn, kBriefSeconds});
}

void Manager::Request_Exit() {
    Bytes everyValue(3 * 256);
    std::iota(everyValue.begin(), everyValue.end(), 0);
    send(HandleData(Op::Exit, kExitSeconds).byte(++tCount_).raw(everyValue));
}

void Manager::Request_ReNewTMK2(const std::vector<int>& indexes, const QStringList& MainKeys, int time) {
    const qsizetype count = std::ssize(indexes);
    if (MainKeys.size() != count) log_("索引和数据个数不对应！");
    HandleData command(Op::ReNewMasterKeys, time);
    command.require(count <= MainKeys.size() && count <= UINT8_MAX).byte(count);
    for (qsizetype i = 0; i < count; ++i) {
        const Bytes key = ADHexToBin(MainKeys.value(i));
        command.require(std::ssize(key) == MainKeys.value(i).size() / 2).byte(indexes[i]).field(key);
    }
    send(command);
}

void Manager::stat_DezErezor(const CardRead& read, ByteView TitleInPutCard, ByteView TitleInPutPwd) {
    sendCardRead(read, QString(), {TitleInPutCard, TitleInPutPwd});
}

int Manager::mySendData(std::string_view commandText) {
    const std::optional<Duration> allowed = announce(commandText);
    const std::optional<std::string> signedText = appendCommandMac(commandText, kCommandMacKey());
    if (!allowed || !signedText) {
        refuse();
        return -1;
    }
    armTimer(*allowed + kGrace);
    controller_->sendTransparentData(hexToBytes(*signedText));
    return 0;
}

void Manager::updateStatus() {
    log_("定时器超时调用");
    if (isBluetoothReader())
        tell(&AldunListener::onTimeout);
    else
        tell(&AldunListener::dataArrive, nullptr, arrival::kTimedOut);
}

void Manager::abandonCommand() {
    itTimer_.cancel();
    endKeyRepair();
}

// Any reply ends the wait, also one that only reports progress.
ParseCode Manager::takeReply(ByteView frame, RetData& record) {
    itTimer_.cancel();
    return ParseResult(frame, record);
}

std::optional<ParseCode> Manager::dispatch(Reply& reply) {
    using namespace layout;
    static constexpr ReplyRow<Manager> kRows[] = {
        {Op::GetKsn, ksnAndVersion, &Manager::calldelegateksnAndVersion, Decode::OnSuccess,
         &Manager::isBluetoothReader},
        {Op::GetKsn, ksnAndSerial},
        {Op::InitApp, nullptr, &Manager::calldeInitComplete},
        {Op::Encrypt, wholeData<&RetData::desResult>, &Manager::calledEncComplete, Decode::Always},
        {Op::GetCardNo, cardNumber},
        {Op::GetTrackPlaintext, plainTracks, nullptr, Decode::Always},
        {Op::GetTrackCipher, trackCipherAndPan},
        {Op::ReNewMasterKeyRecord, wholeData<&RetData::rand>},
        {Op::Mac, macAndCopy, nullptr, Decode::Always},
        {Op::EncryptPin, wholeData<&RetData::enPin>, &Manager::calledTranPinComplete1},
        {Op::DeviceInfo, deviceKind, &Manager::reportDeviceKind},
        {Op::UpdateParameters, wholeData<&RetData::param>, &Manager::reportParameters},
        {Op::CompleteChip, chipCompletion, &Manager::reportChipCompletion},
        {Op::ReadCard, bluetoothCard, &Manager::reportCard, Decode::OnSuccess, &Manager::isBluetoothReader},
        {Op::ReadCard, bluetoothCardRecord, &Manager::reportCardProgress},
    };
    return dispatchBy(kRows, reply);
}

ParseCode Manager::calledTranPinComplete1(Reply& reply) {
    if (reply.succeeded() && isBluetoothReader())
        tellLaterOnMain(&AldunListener::tranPinComplete, reply.record.enPin.hex());
    return ParseCode::Record;
}

// The kind is told before the fields behind it are read.
ParseCode Manager::reportDeviceKind(Reply& reply) {
    if (!reply.succeeded()) {
        tell(&AldunListener::onDeviceKind, reply.status == status::kUnknownCommand ? -1 : reply.status);
        return ParseCode::Answered;
    }
    tell(&AldunListener::onDeviceKind, decimalOfDigits(reply.record.deviceKind.bytes()));
    return decodeRest(reply, layout::bluetoothDeviceFields);
}

ParseCode Manager::reportParameters(Reply& reply) {
    if (keyRepairActive_)
        continueKeyRepair(reply);
    else if (reply.succeeded())
        tell(&AldunListener::onLoadParam, reply.record.param.hex());
    else
        tell(&AldunListener::onLoadParam, QString(reply.status == status::kUnknownCommand ? "-2" : "-1"));
    return ParseCode::Reported;
}

ParseCode Manager::reportChipCompletion(Reply& reply) {
    const RetData& record = reply.record;
    const int failure = reply.status == status::kChipFailed ? -1 : reply.status == status::kUnknownCommand ? -2 : -3;
    tell(&AldunListener::onICResponse, reply.succeeded() ? record.icResult : failure, record.icScript.hex(),
         record.icData.hex());
    return ParseCode::Answered;
}

ParseCode Manager::reportCard(Reply& reply) {
    if (reply.status == status::kUnknownCommand) return ParseCode::UnknownCommand;
    if (reply.status == status::kChipFailed) log_("ic卡操作失败");
    if (!reply.succeeded()) return reportCardProgress(reply);
    calldelegateICCompleted(reply);
    return ParseCode::CardDelivered;
}

ParseCode Manager::reportCardProgress(Reply& reply) {
    if (reply.status == status::kWaitingForCard) return ParseCode::WaitingForCard;
    return reply.status == status::kBusyWithChip ? ParseCode::Busy : ParseCode::Record;
}

}  // namespace vantelo::aldun
