#include "readers/zezov/DezErezoController.h"

#include "platform/core/Shared.h"
#include "readers/zezov/EmvDeviceController.h"
#include "readers/zezov/IntegratedAPI_Configuration.h"

namespace vantelo::zezov {
namespace {

EmvDeviceController& core() {
    return EmvDeviceController::sharedController();
}

}  // namespace

DezErezoController& DezErezoController::sharedController() {
    static Shared<DezErezoController> facade([] { return new DezErezoController; });
    return *facade;
}

void DezErezoController::setDelegate(DezErezoControllerDelegate* delegate) {
    delegate_ = delegate;
    if (!delegate) return core().setDelegate(nullptr);
    // Attaching comes first: it is what notices a released transport, and the reset would hide that.
    core().setDelegate(this);
    core().resetEmvDeviceController();
    core().setCallbackType("Generic");
}

void DezErezoController::resetDezErezoController() {
    core().resetEmvDeviceController();
}

void DezErezoController::releaseDezErezoController() {
    core().releaseEmvDeviceController();
}

void DezErezoController::getEmvCardData() {
    core().getEmvCardData({.autoSelectApplication = false});
}

void DezErezoController::getEmvCardNumber() {
    core().getEmvCardNumber({.autoSelectApplication = false});
}

void DezErezoController::startEmv(int option, const QString& terminalTime) {
    core().startEmvWithData({.emvOption = option == 1 ? 1 : 0,
                             .terminalTime = terminalTime,
                             .checkCardTimeout = kDefaultTimeout,
                             .setAmountTimeout = kDefaultTimeout,
                             .selectApplicationTimeout = kDefaultTimeout,
                             .finalConfirmTimeout = kDefaultTimeout,
                             .onlineProcessTimeout = kDefaultTimeout});
}

bool DezErezoController::setAmount(const QString& amount, const QString& cashbackAmount, const QString& currencyCode,
                                   int transactionType) {
    return core().setAmount({.amount = amount,
                             .cashbackAmount = cashbackAmount,
                             .currencyCode = currencyCode,
                             .transactionType = transaction::orGoods(transactionType)});
}

QMap<QString, QString> DezErezoController::decodeTlv(const QString& tlv) const {
    return EmvDeviceController::decodeTlv(tlv);
}

QString DezErezoController::diduzGetIccData(const QString& tlv) const {
    return EmvDeviceController::diduzGetIccData(tlv);
}

QString DezErezoController::getApiVersion() {
    return "2.5.0-Beta7";
}

QString DezErezoController::getApiBuildNumber() {
    return "W109." + EmvDeviceController::getApiBuildNumber();
}

QMap<QString, QString> DezErezoController::getIntegratedApiVersion() {
    return IntegratedAPI_Configuration::getIntegratedApiVersion();
}

QMap<QString, QString> DezErezoController::getIntegratedApiBuildNumber() {
    return IntegratedAPI_Configuration::getIntegratedApiBuildNumber();
}

// The other operations are the core's own.

void DezErezoController::setDetectDeviceChange(bool isOn) {
    core().setDetectDeviceChange(isOn);
}

bool DezErezoController::startAudio() {
    return core().startAudio();
}

void DezErezoController::stopAudio() {
    core().stopAudio();
}

bool DezErezoController::isDevicePresent() const {
    return core().isDevicePresent();
}

bool DezErezoController::isAllowMicrophoneUsage() const {
    return core().isAllowMicrophoneUsage();
}

ControllerState DezErezoController::getDezErezoControllerState() const {
    const std::optional<int> state = core().genericEmvDeviceFunction({.functionName = "getDezErezoControllerState"});
    const bool isKnown = state >= static_cast<int>(ControllerState::CommLinkUninitialized) &&
                         state <= static_cast<int>(ControllerState::WaitingForResponse);
    return isKnown ? ControllerState{*state} : ControllerState::Idle;
}

void DezErezoController::isDeviceHere() {
    core().isDeviceHere();
}

void DezErezoController::getDeviceInfo() {
    core().getDeviceInfo();
}

void DezErezoController::getKsn() {
    core().getKsn();
}

void DezErezoController::checkCard(const CheckCardInput& input) {
    core().checkCard(input);
}

void DezErezoController::cancelCheckCard() {
    core().cancelCheckCard();
}

void DezErezoController::startEmvWithData(const StartEmvInput& input) {
    core().startEmvWithData(input);
}

void DezErezoController::cancelSetAmount() {
    core().cancelSetAmount();
}

void DezErezoController::sendTerminalTime(const QString& terminalTime) {
    core().sendTerminalTime(terminalTime);
}

void DezErezoController::selectApplication(int index) {
    core().selectApplication(index);
}

void DezErezoController::cancelSelectApplication() {
    core().cancelSelectApplication();
}

void DezErezoController::sendPinEntryResult(const QString& pin) {
    core().sendPinEntryResult(pin);
}

void DezErezoController::bypassPinEntry() {
    core().bypassPinEntry();
}

void DezErezoController::cancelPinEntry() {
    core().cancelPinEntry();
}

void DezErezoController::sendFinalConfirmResult(bool isConfirmed) {
    core().sendFinalConfirmResult(isConfirmed);
}

void DezErezoController::sendVerifyIDResult(bool isVerified) {
    core().sendVerifyIDResult(isVerified);
}

void DezErezoController::sendServerConnectivity(bool isConnected) {
    core().sendServerConnectivity(isConnected);
}

void DezErezoController::sendOnlineProcessResult(const QString& tlv) {
    core().sendOnlineProcessResult(tlv);
}

void DezErezoController::powerOnIcc() {
    core().powerOnIcc();
}

void DezErezoController::powerOffIcc() {
    core().powerOffIcc();
}

void DezErezoController::sendApdu(const QString& apdu, int apduLength) {
    core().genericEmvDeviceFunction(
        {.functionName = "sendApdu", .stringData1 = apdu, .enumValue1 = Global::NoPadding, .intValue1 = apduLength});
}

void DezErezoController::sendApduWithPkcs7Padding(const QString& apdu) {
    core().genericEmvDeviceFunction(
        {.functionName = "sendApdu", .stringData1 = apdu, .enumValue1 = Global::Pkcs7Padding});
}

void DezErezoController::powerOnNfc(const QString& pollingData) {
    core().powerOnNfc(pollingData);
}

void DezErezoController::powerOffNfc() {
    core().powerOffNfc();
}

void DezErezoController::nfcDataExchange(const QString& data, int dataLength) {
    core().nfcDataExchange(data, dataLength);
}

void DezErezoController::readFelicaCardData(const QString& data) {
    core().readFelicaCardData(data);
}

void DezErezoController::diduzExchangeApdu(const QString& apdu) {
    core().diduzExchangeApdu(apdu);
}

void DezErezoController::diduzBatchExchangeApdu(const ApduBatch& batch) {
    core().diduzBatchExchangeApdu(batch);
}

void DezErezoController::encryptPin(const QString& pin, const QString& pan) {
    core().encryptPin(pin, pan);
}

void DezErezoController::encryptData(const QString& data) {
    core().encryptData(data);
}

void DezErezoController::readTerminalSetting(const QString& tags) {
    core().readTerminalSetting(tags);
}

void DezErezoController::updateTerminalSetting(const QString& tlv) {
    core().updateTerminalSetting(tlv);
}

}  // namespace vantelo::zezov
