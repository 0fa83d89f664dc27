#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/LegacyInputs.h"
#include "readers/zezov-transport/Conversions.h"

namespace vantelo::zezov {
namespace {

using namespace legacy;

constexpr std::uint8_t kNoAmount = 0xF4;
constexpr std::uint8_t kNoApplication = 0x00;
constexpr std::uint8_t kPinBypassed = 0xFF;
constexpr std::uint8_t kPinCancelled = 0xFE;
constexpr std::uint8_t kReferralCancelled = 0x02;
constexpr Global kReferralDeclined{96};
// Before an optional part of a command.
constexpr std::uint8_t kAbsent = 0x00, kPresent = 0x01;
// In the new format, which of the start command's fields follow.
constexpr std::uint8_t kStartEmvMapping = 0x76;

Bytes yesOrNo(bool isYes) {
    return {!isYes};
}

std::uint8_t optionByte(Global emvOption) {
    return emvOption == Global::EmvOption1;
}

std::optional<Refusal> terminalTimeRefusal(const QString& text) {
    return isTerminalTime(text) ? std::nullopt : std::optional(invalidDataFormat("Invalid terminal time."));
}

}  // namespace

// The reader and its card

void DezErezo0Controller::requestDeviceInfo(bool isGettingProductInfo) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    temp_.isGettingProductInfo = isGettingProductInfo;
    transport_.clearCommandHistory();
    Bytes data;
    appendAdditionalDataByte(data, 0, Cmd::GetDeviceInfo);
    send(Cmd::GetDeviceInfo, std::move(data));
}

void DezErezo0Controller::getKsn() {
    submit(Cmd::GetKsn, {kAdditionalDataByte});
}

void DezErezo0Controller::checkCard(const CheckCardInput& input) {
    if (!accept(checkCardRefusal(input))) return;
    temp_.tempCheckCardTimeout = input.checkCardTimeout.value_or(kDefaultTimeout);
    sendCheckCard(concat(convertIntTo2ByteData(temp_.tempCheckCardTimeout),
                         orderIDAndRandomNumber(input.orderID, input.randomNumber)));
}

void DezErezo0Controller::checkCard() {
    if (isPassedCheckingBeforeSendCommand()) sendCheckCard({});
}

void DezErezo0Controller::sendCheckCard(ByteView options) {
    forgetOnlineDialogue();
    transport_.clearCommandHistory();
    temp_.isUsingNewCommandFormat = false;
    send(Cmd::CheckCard, concat(kAdditionalDataByte, options));
}

void DezErezo0Controller::cancelCheckCard() {
    submit(Cmd::CancelCheckCard, {kAdditionalDataByte});
}

void DezErezo0Controller::requestEmvCardData(int checkCardTimeout, bool isUsingGetEmvCardNumber) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    transport_.clearCommandHistory();
    if (const auto refusal = checkCardTimeoutRefusal(checkCardTimeout)) return refuse(*refusal);
    temp_.tempCheckCardTimeout = checkCardTimeout;
    temp_.isUsingGetEmvCardNumber = isUsingGetEmvCardNumber;
    send(Cmd::GetEmvCardData, {kAdditionalDataByte});
}

// The amount

bool DezErezo0Controller::setAmount(const AmountInput& input) {
    if (!isPassedCheckingBeforeSendCommand() || !isAmountValid(input)) return false;
    if (std::exchange(temp_.isRequestSetAmountByDevice, false))
        send(Cmd::SetAmount, getAmountCommandData(input));
    else
        temp_.presetAmount = getAmountCommandData(input);
    return true;
}

// A refusal is reported a moment later, and of several in that moment only the last.
bool DezErezo0Controller::isAmountValid(const AmountInput& input) {
    const std::optional<Refusal> refusal = amountRefusal(input);
    if (!refusal) return true;
    if (refusal->setsIdle) setIdle();
    temp_.setAmountErrorType = refusal->type;
    temp_.setAmountErrorMessage = refusal->message;
    amountError_ = RunLoop::current().after(delayedCalls_, delayOf(DelayCode::AmountError),
                                            [this] { triggerCallback_onErrorForSetAmount(); });
    return false;
}

void DezErezo0Controller::triggerCallback_onErrorForSetAmount() {
    reportError(temp_.setAmountErrorType, temp_.setAmountErrorMessage);
}

void DezErezo0Controller::cancelSetAmount() {
    submit(Cmd::SetAmount, {kNoAmount});
}

// Starting the chip dialogue

void DezErezo0Controller::forgetOnlineDialogue() {
    onlineResultRepeat_.cancel();
    temp_.tempOnlineProcessResult.clear();
    temp_.ignoreCmdArray.clear();
}

// The core may answer the requests for the time and for connectivity by itself.
void DezErezo0Controller::beginTransaction(bool answersByItself) {
    forgetOnlineDialogue();
    temp_.isCalledSendOnlineProcessResult = false;
    temp_.isNewStartEmv_AutoSkipSetTerminalTimeAndOnlineConnectivityCheck = answersByItself;
}

// Keeps option and time for a reader that turns out to know only the plain start command.
Bytes DezErezo0Controller::startOfTransaction(std::uint8_t option, const QString& terminalTime) {
    temp_.tempEmvOption = option == 1 ? Global::EmvOption1 : Global::EmvOption0;
    temp_.tempTerminalTime = terminalTime;
    temp_.isDeviceRequireLowOutputFreq = false;
    return concat(option, timeBytes(terminalTime),
                  temp_.presetAmount ? concat(kPresent, *temp_.presetAmount) : Bytes{kAbsent});
}

void DezErezo0Controller::startEmv(Global emvOption) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    beginTransaction(false);
    send(Cmd::StartEmv, {kAdditionalDataByte, optionByte(emvOption)});
}

void DezErezo0Controller::startEmv(Global emvOption, const QString& terminalTime) {
    if (!accept(terminalTimeRefusal(terminalTime))) return;
    beginTransaction(true);
    send(Cmd::StartEmvWithData, concat(kAdditionalDataByte, startOfTransaction(optionByte(emvOption), terminalTime)));
}

void DezErezo0Controller::startEmvWithData(const StartEmvInput& input) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    beginTransaction(false);
    if (const auto refusal = startEmvRefusal(input)) return refuse(*refusal);
    temp_.tempCheckCardTimeout = *input.checkCardTimeout;
    Bytes data;
    appendAdditionalDataByte(data, kStartEmvMapping, Cmd::StartEmvWithData);
    append(data, concat(startOfTransaction(input.emvOption.value_or(0), input.terminalTime), kPresent,
                        timeoutBytes(input), orderIDAndRandomNumber(input.orderID, input.randomNumber)));
    temp_.isUsingNewCommandFormat = false;
    send(Cmd::StartEmvWithData, std::move(data));
}

// Answering the reader's requests

void DezErezo0Controller::sendTerminalTime(const QString& terminalTime) {
    if (accept(terminalTimeRefusal(terminalTime))) send(Cmd::TerminalTime, timeBytes(terminalTime));
}

void DezErezo0Controller::selectApplication(int index) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    if (index < 0 || index >= temp_.numOfApplicationList) return refuse(outOfRange());
    temp_.numOfApplicationList = 0;
    send(Cmd::SelectApplication, bigEndian(index + 1, 1));
}

void DezErezo0Controller::cancelSelectApplication() {
    if (!isPassedCheckingBeforeSendCommand()) return;
    temp_.numOfApplicationList = 0;
    send(Cmd::SelectApplication, {kNoApplication});
}

void DezErezo0Controller::sendPinEntryResult(const QString& pin) {
    submit(Cmd::EnterPin, hexStringToBytes(convertIntToByteString_OneDigitToOneByte(pin)));
}

void DezErezo0Controller::bypassPinEntry() {
    submit(Cmd::EnterPin, {kPinBypassed});
}

void DezErezo0Controller::cancelPinEntry() {
    submit(Cmd::EnterPin, {kPinCancelled});
}

void DezErezo0Controller::sendFinalConfirmResult(bool isConfirmed) {
    submit(Cmd::FinalConfirm, yesOrNo(isConfirmed));
}

void DezErezo0Controller::sendVerifyIDResult(bool isVerified) {
    submit(Cmd::VerifyID, yesOrNo(isVerified));
}

void DezErezo0Controller::sendServerConnectivity(bool isConnected) {
    submit(Cmd::Connectivity, yesOrNo(isConnected));
}

void DezErezo0Controller::sendOnlineProcessResult(const QString& tlv) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    temp_.isCalledSendOnlineProcessResult = true;
    temp_.tempOnlineProcessResult = tlv;
    send(Cmd::OnlineResult, hexStringToBytes(tlv));
}

void DezErezo0Controller::sendOnlineProcessResultAgain() {
    if (!temp_.isCalledSendOnlineProcessResult) return;
    performSelector_stopAudioAfterPressedHome(kBackgroundGrace);
    send(Cmd::OnlineResult, hexStringToBytes(temp_.tempOnlineProcessResult));
}

void DezErezo0Controller::sendReferProcessResult(Global result) {
    submit(Cmd::Referral, yesOrNo(result != kReferralDeclined));
}

void DezErezo0Controller::cancelReferProcess() {
    submit(Cmd::Referral, {kReferralCancelled});
}

}  // namespace vantelo::zezov
