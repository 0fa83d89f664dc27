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

// All but the first wait for the cardholder or debit a card, so a second copy would do harm.
constexpr int kNeverRewritten[] = {MSG_TYPE_GET_DEVICE_INFO, MSG_TYPE_READ_CARD, MSG_TYPE_GET_PIN_INFO,
                                   MSG_TYPE_IC_CARD_DATA, MSG_TYPE_IC_PIN};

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
    const Weak<OrvekCore> self = this;
    const Outcome outcome = businesslib::businesslib_recv_mpos(frame);
    if (!self) return;
    qCDebug(sdkLog, "businesslib_recv_mpos o_msgtype:%.X", outcome.value.o_msgtype);
    qCDebug(sdkLog, "businesslib_recv_mpos o_buff:%s", statusOf(outcome.value.bytes).c_str());
    if (isLateIssuerAnswer(frame, outcome)) return;
    if (!send(outcome.value) && !continueChain(outcome.value)) respond(outcome, Convert::bytesToHexString(frame));
}

// The host does not wait for the reader's answer to the issuer's, and a slow reader's may come once the next card's
// debit is under way, where it cannot be read: it answers nothing under way, so it is dropped, not told as a failure.
bool OrvekCore::isLateIssuerAnswer(const Bytes& frame, const Outcome& outcome) {
    if (outcome.ok()) {
        if (outcome.value.o_msgtype == MSG_TYPE_IC_ISSUER_DATA && issuerAnswersOwed_ > 0) --issuerAnswersOwed_;
        return false;
    }
    if (issuerAnswersOwed_ == 0 ||
        businesslib::businesslib_recvfrom_mpos(frame).command != businesslib::Command::IcDebit)
        return false;
    --issuerAnswersOwed_;
    return true;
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
    if (communicationMode_ == CommunicationMode::Audio && audio) audio->send(frame);
    if (communicationMode_ != CommunicationMode::Bluetooth) return;
    bt_.writeValue(frame);
    // Such a frame is never kept for rewriting, so that not even a timer still running for the frame before repeats it.
    if (!isBTConnected_ || std::ranges::count(kNeverRewritten, messageType) > 0) return;
    request_ = frame;
    requestType_ = messageType;
    requestTimes_ = 0;
    countIssuerAnswerOwed();
    requestTimer_.startWithFireTime(
        kRetryInterval, kRetryInterval, [this] { reRequest(); }, true);
}

void OrvekCore::reRequest() {
    if (++requestTimes_ > kMaxRetries) return requestTimer_.stop();
    qCDebug(sdkLog, "Retry %d", requestTimes_);
    bt_.writeValue(request_);
    countIssuerAnswerOwed();
}

// The reader answers every copy.
void OrvekCore::countIssuerAnswerOwed() {
    if (requestType_ == MSG_TYPE_IC_ISSUER_DATA) ++issuerAnswersOwed_;
}

void OrvekCore::respond(const Outcome& outcome, const QString& frame) {
    if (delegate) delegate->onResponse(outcome.value.o_msgtype, textOf(outcome.value.bytes), outcome.code, frame);
}

}  // namespace vantelo::sdk
