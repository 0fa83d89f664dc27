#include "readers/zezov-legacy/swiper/ZAdirudController.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"

namespace vantelo::zezov {
namespace {

using enum SwiperCmd;

// A tone wakes the reader before every command but a key location.
constexpr double kWakeFrequency = 1000;
constexpr double kToneSeconds = 0.2;
constexpr int kEncryptDataFormat = 2;
constexpr int kMasterKeyFormat = 4;
// What a 16-bit length can announce, less room for ids and padding.
constexpr std::size_t kLongestLongData = 65500;
constexpr Duration kBlockingSlice = 200ms;

}  // namespace

// The input is judged only once the command is accepted.
void ZAdirudController::submit(SwiperCmd cmd, const SwiperRequest& request) {
    if (!isPassedCheckingBeforeSendCommand(cmd)) return;
    const auto* error = std::get_if<SwiperError>(&request);
    error ? triggerCallback_onError(*error) : play(std::get<Bytes>(request));
}

// The input is judged first.
void ZAdirudController::submitIfValid(SwiperCmd cmd, const SwiperRequest& request) {
    const auto* error = std::get_if<SwiperError>(&request);
    error ? triggerCallback_onError(*error) : submit(cmd, request);
}

void ZAdirudController::play(ByteView fields) {
    // Taking the transport can itself raise an event that resets the core.
    if (!temp_.currCmd) return;
    GA_GenericAudioController& transport = GA_GenericAudioController::sharedController();
    const SwiperCommand& command = *temp_.currCmd;
    if (command.isTone())
        return transport.GenerateTone_Frequency(kWakeFrequency, kToneSeconds, command.value, kToneSeconds);

    const int format = command.cmd == GenericEncryptData    ? kEncryptDataFormat
                       : command.cmd == GenericSetMasterKey ? kMasterKeyFormat
                                                            : 0;
    const Bytes data = concat(Bytes(format == 0 ? 2 : 0), fields);
    const bool hasLongLength = format != 0 || temp_.isSent({ExchangeAPDU, BatchExchangeAPDU});
    if (data.size() > (hasLongLength ? kLongestLongData : UINT8_MAX)) return triggerCallback_onError(invalidInput());
    if (command.cmd == SendPINKeyLocation) return transport.GenerateCommand(command.value, false, data);
    transport.GenerateTone_FreqAndCommand(kWakeFrequency, kToneSeconds, command.value, false, data, format);
}

void ZAdirudController::isDeviceHere() {
    if (!isPassedCheckingBeforeSendCommand(GetFirmwareVersion)) return;
    temp_.isGettingProductInfo = true;
    play();
}

void ZAdirudController::getFirmwareVersion() {
    submit(GetFirmwareVersion);
}

void ZAdirudController::getBatteryVoltage() {
    submit(GetBatteryVoltage);
}

void ZAdirudController::getZAdirudKsn() {
    submit(ksnQuery());
}

SwiperCmd ZAdirudController::ksnQuery() const {
    return settings_.isClientVariant3 ? GetKsn_2k : GetKsn;
}

QString ZAdirudController::getFirmwareVersion_BlockMode() {
    return getBlockModeResultString(GetFirmwareVersion);
}

QString ZAdirudController::getBatteryVoltage_BlockMode() {
    return getBlockModeResultString(GetBatteryVoltage);
}

QString ZAdirudController::getZAdirudKsn_BlockMode() {
    return getBlockModeResultString(ksnQuery());
}

bool ZAdirudController::isBlockModeInProgress() {
    if (isRunningBlockFunction_ && state_ != State::Idle) queue(&Delegate::onIllegalStateError);
    return isRunningBlockFunction_;
}

QString ZAdirudController::getBlockModeResultString(SwiperCmd query) {
    if (isBlockModeInProgress() || !isPassedCheckingBeforeSendCommand(query)) return "";
    temp_.isBlockingCommunication = true;
    play();
    isRunningBlockFunction_ = true;
    // The answer and every reset end the wait, and the timer bounds it.
    const auto isOver = [this] { return !temp_.isBlockingCommunication || !replyTimer_.isActive(); };
    while (!isOver()) runUntil(isOver, kBlockingSlice);
    isRunningBlockFunction_ = temp_.isBlockingCommunication = false;
    return std::exchange(temp_.blockMode_ResultString, "");
}

void ZAdirudController::startZAdirud() {
    if (settings_.isUseCmd0x1DForBasicStartZAdirud) return startZAdirudWithPinEntry(WorkingKeys());
    settings_.isClientVariant3 ? submit(SwipeMode_Freq) : startZAdirud(WorkingKeys());
}

void ZAdirudController::startZAdirud(const WorkingKeys& keys) {
    submit(SwipeWithWorkingKey, swipeRequest(keys));
}

void ZAdirudController::startZAdirud(const QString& amount, const WorkingKeys& keys) {
    submit(PadSwipeWithAmount, padSwipeRequest(keys, amount));
}

void ZAdirudController::startZAdirud(const QString& randomNumber, const QString& dataInHex) {
    SwiperRequest request = hexRequest(randomNumber, "Random number");
    if (auto* fields = std::get_if<Bytes>(&request)) append(*fields, hexStringToBytes(dataInHex));
    submitIfValid(SwipeWithRandomNumber, request);
}

void ZAdirudController::startZAdirudWithRandomNumber(const QString& randomNumber) {
    const bool isAscii = settings_.isAcceptAsciiAsRandomNumberInput && randomNumber.size() % 2 == 0;
    startZAdirud(isAscii ? asciiStringToHexString(randomNumber) : randomNumber, QString());
}

void ZAdirudController::startZAdirudWithPinEntry() {
    submit(PadSwipeMode_Freq);
}

void ZAdirudController::startZAdirudWithPinEntry(const WorkingKeys& keys) {
    submit(PadSwipeWithWorkingKey, padSwipeRequest(keys, std::nullopt));
}

void ZAdirudController::startPINEntry(std::optional<int> mode) {
    submit(PinEntryMode, Bytes(mode.has_value(), mode == 1 || mode == 2 ? *mode : 0));
}

void ZAdirudController::sendPINKeyLocation(int position) {
    constexpr std::uint8_t kCodes[] = {0x01, 0x04, 0x08, 0x02, 0x05, 0x09, 0x03, 0x06, 0x0A, 0x0B, 0x07, 0x0C};
    if (temp_.isWaitingKeyPinAck) return;
    submit(SendPINKeyLocation, concat(position >= 0 && position < std::ssize(kCodes) ? kCodes[position] : 0x00));
}

void ZAdirudController::setKey(int key) {
    submit(SetKey, concat(key));
}

void ZAdirudController::setMasterKey(const QString& masterKey, int masterKeyLength) {
    const bool isSound = masterKeyLength >= 24 && masterKeyLength <= 40;
    submit(SetMasterKey, isSound ? SwiperRequest(hexStringToBytes(masterKey)) : invalidInput());
}

void ZAdirudController::setMasterKey(const WorkingKeys& keys) {
    submit(GenericSetMasterKey, masterKeyRequest(keys));
}

void ZAdirudController::encryptData(const QString& data) {
    submitIfValid(EncryptExternalData, hexRequest(data, "Data"));
}

void ZAdirudController::encryptData(const QString& data, const QString& randomNumber) {
    submitIfValid(EncryptDataWithWK, encryptWithWorkingKeyRequest(data, randomNumber));
}

void ZAdirudController::encryptDataWithSettings(const EncryptionSettings& settings) {
    submit(GenericEncryptData, encryptionRequest(settings));
}

void ZAdirudController::exchangeAPDU(const QString& apdu) {
    if (!settings_.isEnabledApduCmd) return;
    if (apdu.isEmpty()) return triggerCallback_onError(invalidInput());
    const Bytes bytes = hexStringToBytes(apdu);
    submit(ExchangeAPDU, concat(bigEndian(bytes.size(), 2), bytes));
}

void ZAdirudController::batchExchangeAPDU(const SwiperApduBatch& batch) {
    if (!settings_.isEnabledApduCmd) return;
    if (const auto error = checkBatch(batch)) return triggerCallback_onError(*error);
    if (!isPassedCheckingBeforeSendCommand(BatchExchangeAPDU)) return;
    temp_.batchDataDict = batch;
    sendOneCommandFromBatch();
}

void ZAdirudController::sendOneCommandFromBatch() {
    const int key = temp_.batchDataDict.firstKey();
    temp_.currKeyOfSentBatch = key;
    play(batchEntryRequest(temp_.batchDataDict.take(key)));
}

}  // namespace vantelo::zezov
