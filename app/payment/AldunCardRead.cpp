#include "app/payment/AldunCardRead.h"

#include "app/binding/AldunLink.h"
#include "app/shell/CustomAlertView.h"
#include "app/shell/TextTools.h"
#include "platform/core/Configuration.h"
#include "platform/ui/Alert.h"

namespace vantelo {

using aldun::DecodedCard;

namespace {

const auto kWorkingKey = hexSetting("aldun/workingKey", 20);

constexpr Duration kFailureTime = 500ms;
// Once the reader says that it waits for the card, or reads the chip, the driver's command timer has stopped and only
// the reader's answer ends the wait. The reader is given 30 s for a payment's card and 224 s for an inquiry's, and the
// driver 5 s beyond that; an answer that has not come 10 s after the reader's own time was lost on the way.
constexpr Duration kBeyondTheReadersWait = 10s;
// Data that have not come within the driver's own wait for the read (its 30 seconds and 5 more) are taken as lost.
constexpr Duration kLongestChipDialogue = 35s;
constexpr int kKeySet = 0;
constexpr int kKeyIndex = 1;
constexpr int kCustomerVariant = 36;
constexpr int kPaymentSeconds = 30;
// Of which the reader gets the low byte: 224 seconds.
constexpr int kInquiryTime = 300'000;
constexpr Duration kInquirySeconds = std::chrono::seconds(kInquiryTime & 0xFF);
constexpr int kExpiryLength = 4;

constexpr int kStatusWaitingForCard = 0x80;
constexpr int kStatusPassedOver = 0xFB;

}  // namespace

// The new read does not wait for the exit command's answer.
AldunCardRead::AldunCardRead(ui::Screen& screen, Request request)
    : CardRead(screen, std::move(request), {.failureTime = kFailureTime, .patience = kFailureTime}) {}

void AldunCardRead::attach() {
    hasRefusedRead_ = false;
    reader_ = &creatAldun(this);
    if (!reader_->isConnected()) return leaveForLackOfReader();
    Bytes key = kWorkingKey();
    reader_->Request_ReNewKey(kKeySet, key, key, key);
    wipe(key);
}

void AldunCardRead::detach() {
    destoryAldun();
}

// The reader would otherwise go on waiting for a card, and start this read's chip dialogue with the next one.
void AldunCardRead::abandon() {
    if (reader_ && !isCardTaken()) reader_->Request_Exit();
}

void AldunCardRead::leaveForLackOfReader() {
    if (isPayment()) {
        ui::Alert::show({"提示", "机具已断开连接"}, *this, [this](int) { screen_.pop(); });
    } else {
        showFailure(1500ms, "机具已断开");
        screen_.pop();
    }
}

void AldunCardRead::dataArrive(const aldun::RetData* record, int) {
    if (!record) return;
    if (record->status != 0)
        return onMain([this, status = record->status, isKeyLoad = record->command == aldun::RetData::kKeyLoadCommand] {
            onFailingStatus(status, isKeyLoad);
        });
    if (record->command == aldun::RetData::kKeyLoadCommand) aldunCheckCard();
}

// A failed read is given up and asked again, as the next may succeed; a read that the reader refuses again before it
// has taken one, or without the working key, will not succeed, and the screen leads back rather than ask for a card,
// without telling again the failure that the refused read followed.
void AldunCardRead::onFailingStatus(int status, bool isKeyLoad) {
    if (isCardTaken() || isLeadingBack()) return;
    if (status == kStatusWaitingForCard) {
        hasRefusedRead_ = false;
        heard();
        return;
    }
    // A status of no concern still ends a chip's read, whose progress view would otherwise block the screen for good.
    const bool isOfNoConcern = isKnownAldunStatus(status) || status == kStatusPassedOver;
    if (isOfNoConcern && !isShowingReading()) return;
    // The failure that the exit follows has been told.
    if (isCancelling()) return;
    if (isKeyLoad || std::exchange(hasRefusedRead_, true)) return leadBack(failureText());
    giveUp();
}

void AldunCardRead::aldunCheckCard() {
    if (isCardTaken() || isLeadingBack()) return;
    onMain([this] {
        if (!isCardTaken() && !isLeadingBack())
            awaitAnswer((isPayment() ? std::chrono::seconds(kPaymentSeconds) : kInquirySeconds) +
                        kBeyondTheReadersWait);
        isLinkAldunDevice();
    });
    reader_->setCustomer(kCustomerVariant);
    reader_->stat_DezErezor({
        .PINKeyIndex = kKeyIndex,
        .DESKeyInex = kKeyIndex,
        .MACKeyIndex = kKeyIndex,
        .CtrlMode = aldun::ADHexToBin("42030000"),
        .ParameterRandom = toBytes(asBytes("123")),
        .cash = toBytes(asBytes(isPayment() ? request_.amount.text().toStdString() : "0")),
        .time = isPayment() ? kPaymentSeconds : kInquiryTime,
    });
}

void AldunCardRead::isLinkAldunDevice() {
    hideReading();
    if (!reader_->isConnected()) CustomAlertView::showMsg("机具已断开，请重新连接！");
}

void AldunCardRead::EmvOperationWaitiing() {
    onMain([this] {
        if (isCardTaken() || isLeadingBack()) return;
        hasRefusedRead_ = false;
        heard();
        showReading();
        awaitAnswer(kLongestChipDialogue);
    });
}

void AldunCardRead::onError(int, const QString&) {
    onMain([this] {
        hideReading();
        screen_.pop();
    });
}

void AldunCardRead::onDecodeCompleted(const DecodedCard& card) {
    if (isCardTaken()) return;
    isLinkAldunDevice();
    if (card.cardType == DecodedCard::kSwipedChip && !wantsNumberOnly()) {
        CustomAlertView::showMsg("芯片卡请插卡");
        return aldunCheckCard();
    }
    take({.isICC = card.cardType != DecodedCard::kStripe,
          .cardNumber = card.cardNumber,
          .track2 = orEmpty(card.encTracks),
          .field55 = orEmpty(card.emvDataInfo),
          .field23 = orEmpty(card.cardserial),
          .randomkey = orEmpty(card.randomNumber),
          .expiredDate = orEmpty(card.expiryDate.left(kExpiryLength))});
}

}  // namespace vantelo
