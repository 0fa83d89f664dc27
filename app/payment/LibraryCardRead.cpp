#include "app/payment/LibraryCardRead.h"

#include "platform/core/Bytes.h"
#include "sdk/Common.h"

namespace vantelo {

using namespace sdk;

namespace {

constexpr Duration kFailureTime = 1500ms;
// The library writes a card read, a PIN or a chip's data request once and never asks again. A reader waits 60 s for
// the card or the PIN and then says that it has given up; an answer that has not come 30 s after that, 90 s from the
// request, was lost on the way.
constexpr Duration kLongestAnswer = 90s;
// The cancel goes once the failure has been shown, and the library writes it again up to ten times, 1.8 s apart; an
// answer that has not come 5.5 s after the last copy, 25 s from the give-up, was lost on the way.
constexpr Duration kLongestCancel = kFailureTime + 10 * 1800ms + 5500ms;

// Statuses, in lower case.
constexpr QStringView kSuccess = u"00";
constexpr QStringView kChipInserted = u"a0";

// After its failure is shown: a new read, for a card that the merchant presents again, or the trade called off, where
// the reader has ended its read and would end the next the same way, or told nothing of what it read.
enum class Then { ReadAgain, Cancel };

struct Failure {
    QStringView status;
    const char* text;
    Then then;
};

constexpr Failure kFailures[] = {
    {u"", "读卡失败，请重试", Then::Cancel},     {u"58", "此卡为IC卡,请插入芯片交易", Then::ReadAgain},
    {u"92", "交易超时", Then::Cancel},           {u"93", "刷卡失败,请重新刷卡", Then::ReadAgain},
    {u"5a", "电量不足，无法交易", Then::Cancel}, {u"99", "交易取消", Then::Cancel},
};
// Of a status that the table does not know, and of a card whose PIN cannot be typed.
constexpr char kUnknownFailure[] = "读卡失败";

bool modelHasKeypad(int model) {
    return model != 4 && model != 5;
}

QString statusOf(const QJsonObject& reply) {
    return reply["status"].toString().toLower();
}

CardData cardOf(const QJsonObject& reply, bool isICC) {
    return {.isICC = isICC,
            .cardNumber = reply["PAN"].toString(""),
            .track2 = reply["track2_data"].toString(""),
            .track3 = reply["track3_data"].toString(""),
            .field55 = isICC ? reply["field_55_data"].toString("") : "",
            .field23 = isICC ? reply["field_23_data"].toString("") : ""};
}

}  // namespace

LibraryCardRead::LibraryCardRead(ui::Screen& screen, Request request)
    : CardRead(screen, std::move(request), {.failureTime = kFailureTime, .patience = kLongestCancel}) {}

void LibraryCardRead::attach() {
    orvek_ = &ShareOrvek::attach(this);
    waitForCard();
}

void LibraryCardRead::abandon() {
    awaited_ = MSG_TYPE_NONE;
    stopAwaiting();
    ShareOrvek::attach().exec(MSG_TYPE_CANCEL);
}

// The reader's answer to the read is no longer heard. Its answer to the cancel leads back, as does the lack of one.
void LibraryCardRead::cancel() {
    awaited_ = MSG_TYPE_NONE;
    nextStep_ = RunLoop::main().after(*this, kFailureTime, [this] {
        awaited_ = MSG_TYPE_CANCEL;
        orvek_->exec(MSG_TYPE_CANCEL);
    });
}

void LibraryCardRead::send(int type, const QString& params) {
    awaited_ = type;
    stopAwaiting();
    if (type == MSG_TYPE_READ_CARD || type == MSG_TYPE_GET_PIN_INFO || type == MSG_TYPE_IC_CARD_DATA)
        awaitAnswer(kLongestAnswer);
    orvek_->exec(type, params);
}

void LibraryCardRead::waitForCard() {
    orvek_->exec(MSG_TYPE_FIRMWARE_INFO);
    send(MSG_TYPE_READ_CARD, isPayment()
                                 ? QString(R"({"trade_type":1,"amount":%1})").arg(request_.amount.textWithSixDecimals())
                                 : R"({"trade_type":2})");
}

void LibraryCardRead::onResponse(int type, const QString& data, int code) {
    if (isCardTaken() || isLeadingBack()) return;
    // The failure that the cancel follows has been told.
    if (code != 0 && isCancelling()) return;
    // A reply that the library could not read may have been the awaited one, which then will not come: the trade is
    // called off, rather than the screen ask for a card that no read may be waiting for.
    if (code != 0) return isAwaiting() ? giveUp() : showFailure(kFailureTime);
    const QJsonObject reply = Common::jsonStringToObject(data).toObject();
    if (type == MSG_TYPE_FIRMWARE_INFO) return onFirmwareInfo(reply);
    if (type != awaited_) return;
    // After a bad swipe the reader may go on waiting, so a card is heard until something else is asked for.
    if (type == MSG_TYPE_READ_CARD) return onCardPresented(reply);
    awaited_ = MSG_TYPE_NONE;
    stopAwaiting();
    if (type == MSG_TYPE_GET_PIN_INFO) onPin(reply);
    if (type == MSG_TYPE_IC_CARD_DATA) onChipData(reply);
    if (type == MSG_TYPE_CANCEL) onCancelOver();
}

// No answer can come now, nor could a cancel or a new read reach the reader, which has to be connected anew: the
// merchant is told, and led back to where the reader is connected before the next read.
void LibraryCardRead::onDeviceDisconnected() {
    if (isCardTaken() || isLeadingBack()) return;
    awaited_ = MSG_TYPE_NONE;
    nextStep_.cancel();
    stripe_.reset();
    if (isCancelling()) return onCancelOver();
    leadBack();
}

void LibraryCardRead::onFirmwareInfo(const QJsonObject& reply) {
    if (statusOf(reply) == kSuccess) hasKeyboard_ = modelHasKeypad(reply["device_type"].toVariant().toInt());
}

void LibraryCardRead::onCardPresented(const QJsonObject& reply) {
    const QString status = statusOf(reply);
    if (status != kSuccess && status != kChipInserted) return onReadFailed(status);
    // The PIN could not be taken.
    if (!hasKeyboard_) return giveUp(kUnknownFailure);
    showReading();
    if (status == kSuccess) {
        stripe_ = cardOf(reply, false);
        return send(MSG_TYPE_GET_PIN_INFO);
    }
    send(MSG_TYPE_IC_CARD_DATA, QString(R"({"serial_number":1,"trade_time":%1,"amount":%2})")
                                    .arg(Clock::now().toSecsSinceEpoch())
                                    .arg(request_.amount.textWithSixDecimals()));
}

void LibraryCardRead::onReadFailed(const QString& status) {
    const Failure* failure = std::ranges::find(kFailures, QStringView(status), &Failure::status);
    if (failure == std::end(kFailures)) return giveUp(kUnknownFailure);
    if (failure->then == Then::Cancel) return giveUp(failure->text);
    awaited_ = MSG_TYPE_NONE;
    failThen([this] { waitForCard(); }, failure->text);
}

void LibraryCardRead::onPin(const QJsonObject& reply) {
    CardData card = *std::exchange(stripe_, std::nullopt);
    if (reply["pin_data"].toString().isEmpty()) return giveUp("交易取消");
    takeWithPin(std::move(card), reply);
}

void LibraryCardRead::onChipData(const QJsonObject& reply) {
    CardData card = cardOf(reply, true);
    if (card.cardNumber.isEmpty()) return giveUp("交易取消");
    takeWithPin(std::move(card), reply);
}

void LibraryCardRead::takeWithPin(CardData card, const QJsonObject& reply) {
    card.pin = reply["pin_data"].toString("");
    // Opened under the library's fixed key, only to see whether it holds anything.
    QString clearPin = orvek_->decryptData(card.pin);
    card.hasPin = !clearPin.isEmpty();
    wipe(clearPin);
    take(std::move(card));
}

}  // namespace vantelo
