#include "sdk/OrvekCore.h"

#include "platform/core/QtBytes.h"
#include "sdk/Common.h"
#include "sdk/Convert.h"
#include "sdk/Log.h"
#include "sdk/OutputText.h"
#include "sdk/PlatformHost.h"
#include "sdk/SocketClient.h"

namespace vantelo::sdk {
namespace {

constexpr Duration kWriteGap = 95ms;
constexpr Duration kGasCardWriteGap = 150ms;
constexpr Duration kRetryInterval = 1800ms;
constexpr int kMaxRetries = 10;
// Longer than a reader takes to finish a card's dialogue and answer, slow as it may be.
constexpr Duration kIssuerAnswerPatience = 10s;

// All but the first wait for the cardholder, debit a card or finish its dialogue, so a second copy would do harm.
// The reader would answer the copy of the issuer's answer too, and that answer could land in the next card's read.
constexpr int kNeverRewritten[] = {MSG_TYPE_GET_DEVICE_INFO, MSG_TYPE_READ_CARD, MSG_TYPE_GET_PIN_INFO,
                                   MSG_TYPE_IC_CARD_DATA,    MSG_TYPE_IC_PIN,    MSG_TYPE_IC_ISSUER_DATA};
// The reader answers all of them with the same command.
constexpr int kChipSteps[] = {MSG_TYPE_IC_CARD_DATA, MSG_TYPE_IC_PIN, MSG_TYPE_IC_ISSUER_DATA};

bool isAmong(std::span<const int> types, int type) {
    return std::ranges::count(types, type) > 0;
}

}  // namespace

OrvekCore::OrvekCore(const QString& initData) : initData_(initData) {
    installPlatformHost();
    offerExchange();
    const QJsonValue init = Common::jsonStringToObject(initData);
    workMode_ = integerOf(init["work_mode"]);
    authType_ = integerOf(init["auth_type"]);
    bt_.delegate = this;
    bt_.writeGap = workMode_ == WORK_MODE_XLCARD ? kGasCardWriteGap : kWriteGap;
    setDeviceType(integerOf(init["device_type"]));
    businesslib::businesslib_init(initData.toStdString());
    if (init["ip"].isString())
        SocketClient::server().socket_client_init(init["ip"].toString(),
                                                  static_cast<std::uint16_t>(integerOf(init["port"])));
    SocketClient::socket_client_set_response_listener(
        guarded(*this, [this](const Bytes& reply) { didReceiveFromServer(reply); }));
}

QString OrvekCore::exec(int type, const QString& params) {
    isChainRunning_ = false;
    return requestWithMsgType(type, params.toStdString());
}

QString OrvekCore::requestWithMsgType(int type, std::string_view params) {
    msgType_ = type;
    const Weak<OrvekCore> self = this;  // The run loops turn during a chip's dialogue.
    const Outcome outcome = businesslib::businesslib_request(type, params);
    if (!self) return {};
    qCDebug(sdkLog, "code:%X", outcome.code);
    const Bytes& bytes = outcome.value.bytes;
    const bool givesText = workMode_ == WORK_MODE_3RD && type == MSG_TYPE_GET_PIN_INFO;
    if (!send(outcome.value)) respond(outcome, textOf(bytes));
    return givesText ? textOf(bytes) : Convert::bytesToHexString(bytes);
}

void OrvekCore::onReadFrame(const Bytes& frame, int /*tag*/) {
    if (takeExchangeReply(frame)) return;
    requestTimer_.stop();
    qCDebug(sdkLog, "Response:%s", headerOf(frame).c_str());
    if (takeLateIssuerAnswer(frame)) return;
    const Weak<OrvekCore> self = this;
    const Outcome outcome = businesslib::businesslib_recv_mpos(frame);
    if (!self) return;
    qCDebug(sdkLog, "businesslib_recv_mpos o_msgtype:%.X", outcome.value.o_msgtype);
    qCDebug(sdkLog, "businesslib_recv_mpos o_buff:%s", statusOf(outcome.value.bytes).c_str());
    if (!send(outcome.value) && !continueChain(outcome.value)) respond(outcome, Convert::bytesToHexString(frame));
}

// While the answer to the issuer's answer is awaited, no other chip step has gone out, so a debit reply is that
// answer. It is the host's, good or not, unless the host has since asked for the next card's chip step: the host does
// not wait for it, and the step that was held for it now goes out. A held step that has given way to another request
// is gone, and the answer is dropped all the same: the dispatcher would take it for that step's reply.
bool OrvekCore::takeLateIssuerAnswer(const Bytes& frame) {
    if (!issuerAnswerWait_.isActive() ||
        businesslib::businesslib_recvfrom_mpos(frame).command != businesslib::Command::IcDebit)
        return false;
    const bool isLate = isIssuerAnswerLate_;
    if (isLate) qCDebug(sdkLog, "the answer to the issuer's answer came after the next chip step was asked for");
    endIssuerAnswerWait();
    return isLate;
}

void OrvekCore::endIssuerAnswerWait() {
    issuerAnswerWait_.cancel();
    isIssuerAnswerLate_ = false;
    if (const auto held = std::exchange(heldChipStep_, std::nullopt)) write(held->bytes, held->messageType);
}

void OrvekCore::didReceiveFromServer(const Bytes& reply) {
    qCDebug(sdkLog, "didReceiveFromServer,data:%s,size:%ld", headerOf(reply).c_str(), std::ssize(reply));
    const Outcome outcome = businesslib::businesslib_recv_server(reply);
    qCDebug(sdkLog, "didReceiveFromServer o_msgtype:%.X", outcome.value.o_msgtype);
    qCDebug(sdkLog, "didReceiveFromServer o_buff:%s", statusOf(outcome.value.bytes).c_str());
    qCDebug(sdkLog, "didReceiveFromServer code:%X", outcome.code);
    if (!send(outcome.value)) respond(outcome, Convert::bytesToHexString(outcome.value.bytes));
}

bool OrvekCore::send(const businesslib::Output& output) {
    if (output.o_msgtype == MSG_TYPE_SEND_MPOS)
        requestPosWithFrame(output.bytes, output.continues.value_or(msgType_));
    else if (output.o_msgtype == MSG_TYPE_SEND_SERVER)
        SocketClient::server().socket_client_write(output.bytes);
    else
        return false;
    return true;
}

void OrvekCore::requestPosWithFrame(const Bytes& frame, int messageType) {
    qCDebug(sdkLog, "Request:%s", headerOf(frame).c_str());
    // A step still held for the issuer's answer gives way to whatever the host asks for next.
    heldChipStep_.reset();
    if (issuerAnswerWait_.isActive() && isAmong(kChipSteps, messageType)) {
        isIssuerAnswerLate_ = true;
        heldChipStep_ = Frame{frame, messageType};
        return;
    }
    write(frame, messageType);
}

void OrvekCore::write(const Bytes& frame, int messageType) {
    // The frame before is answered or given up: it is never written again into the exchange that follows.
    requestTimer_.stop();
    if (communicationMode_ == CommunicationMode::Audio && audio)
        audio->send(frame);
    else if (communicationMode_ == CommunicationMode::Bluetooth)
        bt_.writeValue(frame);
    else
        return;
    if (messageType == MSG_TYPE_IC_ISSUER_DATA)
        issuerAnswerWait_ = RunLoop::main().after(*this, kIssuerAnswerPatience, [this] { endIssuerAnswerWait(); });
    if (communicationMode_ != CommunicationMode::Bluetooth || !isBTConnected_ || isAmong(kNeverRewritten, messageType))
        return;
    request_ = frame;
    requestTimes_ = 0;
    requestTimer_.startWithFireTime(
        kRetryInterval, kRetryInterval, [this] { reRequest(); }, true);
}

void OrvekCore::reRequest() {
    if (++requestTimes_ > kMaxRetries) return requestTimer_.stop();
    qCDebug(sdkLog, "Retry %d", requestTimes_);
    bt_.writeValue(request_);
}

void OrvekCore::respond(const Outcome& outcome, const QString& frame) {
    if (delegate) delegate->onResponse(outcome.value.o_msgtype, textOf(outcome.value.bytes), outcome.code, frame);
}

}  // namespace vantelo::sdk
