#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/LegacyInputs.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/MappingBytes.h"

namespace vantelo::zezov {
namespace {

using namespace legacy;

constexpr qsizetype kDigitsPerPiece = 480;
constexpr qsizetype kMostPieces = 255;
// A batch entry's key index and date-time field count as this many bytes, whatever they hold.
constexpr int kBatchFieldsSize = 8;
constexpr std::uint8_t kMappingFollows = 0x11;

bool isWholeBytes(const QString& hex) {
    return hex.size() % 2 == 0;
}

Refusal badApduLength() {
    return invalidDataFormat("Invalid APDU length.");
}

bool isBatchEntry(const QStringList& entry) {
    return entry.size() == 3 && isWholeBytes(entry.last());
}

Bytes exchangeData(std::uint8_t kind, int length, ByteView body) {
    return concat(kAdditionalDataByte, kind, "FF 00 00"_hex, convertIntTo2ByteData(length), body);
}

Bytes withAdditionalDataByte(const QString& hex) {
    return concat(kAdditionalDataByte, hexStringToBytes(hex));
}

}  // namespace

// The chip

void DezErezo0Controller::powerOnIcc() {
    if (!isPassedCheckingBeforeSendCommand()) return;
    temp_.ignoreCmdArray.clear();
    send(Cmd::PowerOnIcc, {kAdditionalDataByte});
}

void DezErezo0Controller::powerOffIcc() {
    submit(Cmd::PowerOffIcc, {kAdditionalDataByte});
}

// The length is the caller's, which for an enciphered APDU is not that of the text.
void DezErezo0Controller::sendApdu(const QString& apdu, int apduLength) {
    if (!isWholeBytes(apdu) || !fitsTwoBytes(apduLength))
        return reportError(Global::InvalidDataFormat, badApduLength().message);
    if (!isPassedCheckingBeforeSendCommand()) return;
    temp_.isSendApduWithPkcs7 = false;
    send(Cmd::SendApdu, concat(convertIntTo2ByteData(apduLength), hexStringToBytes(apdu)));
}

void DezErezo0Controller::sendApduWithPkcs7Padding(const QString& apdu) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    temp_.isSendApduWithPkcs7 = true;
    send(Cmd::SendApdu, concat(convertIntTo2ByteData(0), hexStringToBytes(apdu)));
}

void DezErezo0Controller::diduzExchangeApdu(const QString& apdu) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    // Refused at odd length, when its length field would count one byte fewer than is sent.
    if (!isWholeBytes(apdu)) return refuse(badApduLength());
    send(Cmd::ExchangeApdu, exchangeData(kSingleExchange, apdu.size() / 2, hexStringToBytes(apdu)));
}

void DezErezo0Controller::diduzBatchExchangeApdu(const ApduBatch& batch) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    // Each entry needs its three fields and a body of whole bytes; all are judged before the first goes out.
    if (!std::ranges::all_of(batch, isBatchEntry)) return refuse(badApduLength());
    temp_.batch = {.batchDataDict = batch};
    sendOneCommandFromBatch();
}

void DezErezo0Controller::sendOneCommandFromBatch() {
    ApduBatch& entries = temp_.batch.batchDataDict;
    if (entries.isEmpty()) return;
    const QString key = entries.firstKey();
    const QStringList entry = entries.take(key);
    temp_.batch.currKeyOfSentBatch = key;
    Bytes body;
    for (const QString& field : entry) append(body, hexStringToBytes(field));
    send(Cmd::ExchangeApdu, exchangeData(kBatchExchange, entry.last().size() / 2 + kBatchFieldsSize, body));
}

// Contactless cards

void DezErezo0Controller::powerOnNfc(const QString& pollingData) {
    submit(Cmd::PowerOnNfc, withAdditionalDataByte(pollingData));
}

void DezErezo0Controller::powerOffNfc() {
    submit(Cmd::PowerOffNfc, {kAdditionalDataByte});
}

void DezErezo0Controller::nfcDataExchange(const QString& data, int dataLength) {
    submit(Cmd::FastNfcExchange,
           concat(kAdditionalDataByte, convertIntTo2ByteData(dataLength), hexStringToBytes(data)));
}

void DezErezo0Controller::readFelicaCardData(const QString& data) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    if (!isWholeBytes(data)) return refuse(invalidDataFormat("Invalid byte length."));
    send(Cmd::ReadFelica, withAdditionalDataByte(data));
}

// Encryption and settings

void DezErezo0Controller::encryptPin(const QString& pin, const QString& pan) {
    if (accept(pinAndPanRefusal(pin, pan)))
        send(Cmd::EncryptPin, concat(kAdditionalDataByte, pinAndPanBytes(pin, pan)));
}

void DezErezo0Controller::encryptData(const QString& data) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    if (data.size() > kMostPieces * kDigitsPerPiece) return refuse(invalidDataFormat("Data is too long."));
    QStringList pieces = {data.left(kDigitsPerPiece)};
    for (qsizetype at = kDigitsPerPiece; at < data.size(); at += kDigitsPerPiece)
        pieces << data.mid(at, kDigitsPerPiece);
    temp_.encryption = {.tempEncryptDataInputArray = pieces};
    sendCommand_encryptData(1);
}

void DezErezo0Controller::sendCommand_encryptData(int index) {
    temp_.encryption.currSendEncryptDataIndex = index;
    const QStringList& pieces = temp_.encryption.tempEncryptDataInputArray;
    if (index > pieces.size()) return;
    send(Cmd::EncryptData, concat(kAdditionalDataByte, pieces.size(), index, hexStringToBytes(pieces[index - 1])));
}

void DezErezo0Controller::readTerminalSetting(const QString& tags) {
    sendSettingCommand(Cmd::ReadSetting, tags);
}

void DezErezo0Controller::updateTerminalSetting(const QString& tlv) {
    sendSettingCommand(Cmd::UpdateSetting, tlv);
}

void DezErezo0Controller::sendSettingCommand(Cmd command, const QString& hex) {
    if (!isPassedCheckingBeforeSendCommand()) return;
    transport_.clearCommandHistory();
    send(command, withAdditionalDataByte(hex));
}

// The command format

void DezErezo0Controller::setCommandFormat(CommandFormat format) {
    temp_.commandFormat = format;
    temp_.productName = DezErezo0_CmdTempData::kProductName;
}

bool DezErezo0Controller::isCheckedDeviceCommandFormat(Cmd command) {
    if (temp_.commandFormat != CommandFormat::Unchecked) return true;
    temp_.tempCmdAfterCheckedDeviceCommandFormat = command;
    updateControllerState(ControllerState::WaitingForResponse);
    getNewDeviceInfo();
    return false;
}

void DezErezo0Controller::getNewDeviceInfo() {
    send(Cmd::GetNewDeviceInfo, *buildMappingByteCommandFormat({}, false));
}

void DezErezo0Controller::sendCommandAfterCheckedDeviceCommandFormat() {
    stopTimerInAllThread();
    setIdle();
    if (std::exchange(temp_.tempCmdAfterCheckedDeviceCommandFormat, Cmd::None) == Cmd::GetDeviceInfo) getDeviceInfo();
}

bool DezErezo0Controller::isSendByNewCommandFormat(Cmd command) const {
    return temp_.isUsingNewCommandFormat && isOneOf(command, {Cmd::CheckCard, Cmd::StartEmvWithData});
}

void DezErezo0Controller::appendAdditionalDataByte(Bytes& cmdData, std::uint8_t mappingByte, Cmd currCmdName) const {
    cmdData.push_back(kAdditionalDataByte);
    if (isSendByNewCommandFormat(currCmdName)) append(cmdData, Bytes{kMappingFollows, mappingByte});
}

}  // namespace vantelo::zezov
