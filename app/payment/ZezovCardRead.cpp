#include "app/payment/ZezovCardRead.h"

#include "app/binding/ZezovLink.h"
#include "app/shell/CustomAlertView.h"
#include "platform/core/Configuration.h"
#include "platform/devices/AppState.h"
#include "platform/devices/Devices.h"

namespace vantelo {

using zezov::CheckCardResult;

namespace {

const auto kPlaceholderPin = textSetting("zezov/placeholderPin", "[0-9]{4,12}");

constexpr Duration kFailureTime = 300ms;
// How often a read that waits for the app to come to the front looks whether it has.
constexpr Duration kFrontCheck = 1s;
// The reader is given 120 s for the card and for each step of the chip's dialogue; the phone's driver waits 1.5 s
// beyond that for the card on new firmware and 10 s on old. An answer that has not come 15 s after the reader's own
// time, 135 s after the question, was lost on the way.
constexpr Duration kLongestAnswer = 135s;
// The driver sends an unanswered cancel again and then reports that the reader did not answer, about 5 s after it on
// new firmware; this is for a cancel of which nothing at all is heard.
constexpr Duration kLongestCancel = 40s;
constexpr int kEmvOption = 1;
// Dollars, although the payment is in yuan: the app server expects it so in the chip's data.
constexpr char kCurrencyCode[] = "840";
constexpr int kExpiryLength = 4;

// ISO/IEC 7813: the first digit of a chip card's service code.
bool hasChip(const QString& serviceCode) {
    return serviceCode.startsWith('2') || serviceCode.startsWith('6');
}

}  // namespace

ZezovCardRead::ZezovCardRead(ui::Screen& screen, Request request)
    : CardRead(screen, std::move(request), {.failureTime = kFailureTime, .patience = kLongestCancel}) {}

void ZezovCardRead::attach() {
    hasReopenedLink_ = false;
    isAwaitingFront_ = false;
    creatZEZOV(*this);
    if (reader_.isDevicePresent()) return checkCard();
    zezovAlert_ = ui::Alert::show({"提示", "请连接ZEZOV"});
}

void ZezovCardRead::detach() {
    destroyZEZOV();
}

void ZezovCardRead::onDevicePlugged() {
    if (isPayment()) return;
    if (zezovAlert_) zezovAlert_->dismiss();
    showReading("正在读取机具信息。。。");
    reader_.getDeviceInfo();
}

void ZezovCardRead::onDeviceUnplugged() {
    stopAwaiting();
    hideReading();
    screen_.pop();
}

// A cancel that has failed is over: what follows it comes now. A read whose command failed on the line is given up
// and asked again, as the reader may answer the next. One that the link refused (no sound, as after the app was sent
// to the background) would be refused again at once, again and again, with the failure covering the screen: it ends
// on its failure, and a new read follows once the link is opened again.
void ZezovCardRead::onError(zezov::ErrorType type, const QString&) {
    if (isCardTaken() || isLeadingBack()) return;
    if (isCancelling()) return onCancelOver();
    const bool isOnTheLine = type == zezov::ErrorType::CommError || type == zezov::ErrorType::AudioBackgroundTimeout;
    if (isAwaiting() && isOnTheLine) return giveUp();
    stopAwaiting();
    if (isOnTheLine) return showFailure(kFailureTime);
    onLinkRefused();
}

// The link is opened again as a screen opens it, once the app is in front, where the sound can play. A link that
// refuses the read it has just been opened for will not carry one: the screen leads back instead, without telling
// anew the failure that it was opened again for.
void ZezovCardRead::onLinkRefused() {
    if (!isInBackground()) {
        if (std::exchange(hasReopenedLink_, true)) return leadBack(QString());
        showFailure(kFailureTime);
        return reopenLink();
    }
    hasReopenedLink_ = false;
    // The failure is told once the merchant can see it, and the link opened once it has been shown its time; the
    // notice can be missed, so the state is looked at too.
    const auto whenInFront = [this] {
        if (isInBackground() || !std::exchange(isAwaitingFront_, false)) return;
        frontCheck_.cancel();
        RunLoop::main().post(*this, [this] { failThen([this] { reopenLink(); }); });
    };
    isAwaitingFront_ = true;
    NotificationCenter::observe(*this, AppState::kDidBecomeActive, whenInFront);
    frontCheck_ = RunLoop::main().every(*this, kFrontCheck, whenInFront);
}

void ZezovCardRead::reopenLink() {
    if (isCardTaken() || isLeadingBack()) return;
    hasReopenedLink_ = true;
    creatZEZOV(*this);
    if (!reader_.isDevicePresent()) return leadBack();
    checkCard();
}

bool ZezovCardRead::isInBackground() {
    const AppState* application = devices().appState;
    return application && application->isInBackground();
}

void ZezovCardRead::onReturnDeviceInfo(const QVariantMap& deviceInfo) {
    hideReading();
    if (checkZezovReader(deviceInfo, request_.posSn)) checkCard();
}

void ZezovCardRead::checkCard() {
    if (isCardTaken() || isLeadingBack()) return;
    awaitAnswer(kLongestAnswer);
    reader_.checkCard();
}

// The generic cancel ends whatever the reader is busy with; a new card wait follows.
void ZezovCardRead::onReturnCancelCheckCardResult(bool) {
    onCancelOver();
}

void ZezovCardRead::failAndCheckCard() {
    showFailure(kFailureTime);
    checkCard();
}

void ZezovCardRead::alertAndCheckCard(const QString& title, const QString& message) {
    ui::Alert::show({title, message}, *this, [this](int) { checkCard(); });
}

void ZezovCardRead::onReturnCheckCardResult(CheckCardResult result, const QVariantMap& cardDataDict) {
    if (isCardTaken()) return;
    hideReading();
    // Also what the driver reports when the reader's answer has not come in time, so the wait goes on to its end.
    if (result == CheckCardResult::NoCard) return;
    stopAwaiting();
    hasReopenedLink_ = false;
    if (isSwipe(result)) return takeSwipe(cardDataDict);
    switch (result) {
        case CheckCardResult::NotAChipCard:
            return alertAndCheckCard("确定", "磁条卡请刷卡，芯片卡请插卡");
        case CheckCardResult::ChipInserted:
            showReading();
            return askForChip([this] { reader_.getEmvCardNumber(); });
        default:
            return failAndCheckCard();
    }
}

void ZezovCardRead::takeSwipe(const QVariantMap& cardDataDict) {
    const auto field = [&](const char* key) { return cardDataDict.value(key, "").toString(); };
    if (hasChip(field("serviceCode"))) {
        CustomAlertView::showMsg("芯片卡请插卡");
        return checkCard();
    }
    if (field("PAN").isEmpty()) return failAndCheckCard();
    reader_.getDeviceInfo();
    if (field("encTrack2").isEmpty() && !wantsNumberOnly()) return alertAndCheckCard("提示", "读卡失败，请重新刷卡");
    take({.cardNumber = field("PAN"),
          .track2 = field("encTrack2"),
          .track3 = field("encTrack3"),
          .randomkey = field("randomNumber"),
          .expiredDate = field("expiryDate").left(kExpiryLength)});
}

void ZezovCardRead::onReturnEmvCardNumber(const QString& cardNumber) {
    if (wantsNumberOnly()) return take({.isICC = true, .cardNumber = cardNumber});
    askForChip([this] { reader_.getEmvCardData(); });
}

void ZezovCardRead::onReturnKsn(const QVariantMap&) {
    askForChip([this] { reader_.startEmv(kEmvOption); });
}

void ZezovCardRead::onRequestTerminalTime() {
    askForChip([this] { reader_.sendTerminalTime(Clock::now().toString("yyMMddHHmmss")); });
}

void ZezovCardRead::onRequestSetAmount() {
    askForChip([this] {
        reader_.setAmount(isPayment() ? request_.amount.text() : "", "", kCurrencyCode,
                          isPayment() ? zezov::transaction::kGoods : zezov::transaction::kInquiry);
    });
}

void ZezovCardRead::onRequestPinEntry() {
    askForChip([this] { reader_.sendPinEntryResult(kPlaceholderPin()); });
}

void ZezovCardRead::onRequestFinalConfirm() {
    askForChip([this] { reader_.sendFinalConfirmResult(true); });
}

void ZezovCardRead::askForChip(const Work& ask) {
    if (isCardTaken() || isLeadingBack()) return;
    // The link has carried the reader's answer.
    hasReopenedLink_ = false;
    awaitAnswer(kLongestAnswer);
    ask();
}

void ZezovCardRead::onRequestOnlineProcess(const QString& tlv) {
    QMap<QString, QString> entries = reader_.decodeTlv(tlv);
    if (entries.contains("70")) entries = reader_.decodeTlv(entries["70"]);
    CardData card{.isICC = true,
                  .cardNumber = entries.value("maskedPAN"),
                  .expiredDate = entries.value("5F24", "").left(kExpiryLength)};
    if (card.cardNumber.isEmpty()) return failAndCheckCard();
    for (const auto& [key, value] : entries.asKeyValueRange()) card.track2 += key + ':' + value + '\n';
    take(std::move(card));
}

// The dialogue has ended without asking to go online, as it does when the card is pulled out.
void ZezovCardRead::onReturnTransactionResult(int, const QVariantMap&) {
    if (isShowingReading()) failAndCheckCard();
}

}  // namespace vantelo
