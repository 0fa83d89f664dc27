#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov/EmvDeviceController.h"

namespace vantelo::zezov {
namespace {

constexpr CommandName kExchangeApdu = "HostCmd_APDU_ExchangeCommand_0x8254";
constexpr CommandName kExchangeNfc = "HostCmd_NFC_ExchangeCommand_0x8264";

// Without a length, the reader pads the APDU by PKCS #7.
CommandData apduData(const QString& field, const QString& apdu, std::optional<int> length) {
    CommandData data;
    data.addByte("PaddingMethod", length ? 0x00 : 0x01);
    if (length) data.addNumber("ApduLength", *length);
    return data.addHex(field, apdu);
}

std::optional<Refusal> checkNotEmpty(bool isEmpty) {
    return refuseUnless(!isEmpty, Global::InvalidInput, "GlobalEmvEnum_ErrorType_InvalidInput: Data cannot be empty.");
}

std::optional<Refusal> checkBatch(const ApduBatch& batch) {
    const auto invalid = [](const QString& detail) {
        return Refusal{Global::InvalidInput, "ERROR_INVALID_INPUT_DATA: " + detail};
    };
    for (const QStringList& entry : batch) {
        if (entry.size() != 3) return invalid("Array of dataDict count is not 3.");
        if (entry[0].size() > 2) return invalid("Length of encryptKeyIdex is larger than 2.");
        if (entry[1].size() > 14) return invalid("Length of dateTimeField is invalid.");
    }
    return checkNotEmpty(batch.isEmpty());
}

CommandData batchEntryData(const QStringList& entry) {
    const QString keyIndex = entry[0].size() == 1 ? '0' + entry[0] : entry[0];
    return CommandData().addHex("DF2E", keyIndex).addHex("DF4F", entry[1]).addHex("DIDUZ C-APDU", entry[2]);
}

Refusal badFormat(const QString& detail) {
    return {Global::InvalidDataFormat, "GlobalEmvEnum_ErrorType_InvalidInput_InvalidDataFormat: " + detail};
}

std::optional<Refusal> checkPinAndPan(const QString& pin, const QString& pan) {
    if (!isNumeric(pin)) return badFormat("Invalid PIN format.");
    if (!isPinLength(pin.size())) return badFormat("Invalid PIN length.");
    if (!isNumeric(pan)) return badFormat("Invalid PAN format.");
    return std::nullopt;
}

std::optional<Refusal> checkCipherInput(const QString& hex) {
    constexpr int kDigitsPerBlock = 16;
    if (hex.isEmpty()) return badFormat("Data length is zero.");
    if (hex.size() % kDigitsPerBlock != 0) return badFormat("Data must be multiple of 8.");
    return std::nullopt;
}

std::optional<Refusal> checkSettingNotEmpty(const QString& hex) {
    return refuseUnless(!hex.isEmpty(), Global::InputValueOutOfRange,
                        "GlobalEmvEnum_ErrorType_InvalidInput_InputValueOutOfRange: TLV is empty.");
}

std::optional<Refusal> checkSettingUpdate(const QString& hex) {
    constexpr int kMostDigits = 240;
    if (hex.size() <= kMostDigits) return checkSettingNotEmpty(hex);
    return Refusal{Global::InputValueOutOfRange,
                   "GlobalEmvEnum_ErrorType_InvalidInput_InputValueOutOfRange: Max TLV length is 120 bytes."};
}

std::optional<Refusal> checkSessionKey(const SessionKeyInput& key) {
    if (checkHex(key.encSK))
        return Refusal{Global::InvalidDataFormat, "ErrorType_InvalidInput_InvalidDataFormat: Invalid encSK."};
    if (key.kcv.size() != 6 || checkHex(key.kcv))
        return Refusal{Global::InvalidDataFormat, "ErrorType_InvalidInput_InvalidDataFormat: Invalid kcv."};
    return refuseUnless(key.index.has_value(), Global::InvalidInput, "ErrorType_InvalidInput: Index cannot be null.");
}

}  // namespace

// Card interfaces

void EmvDeviceController::powerOnIcc() {
    submit({"HostCmd_APDU_PowerOnIcc_0x8250", CommandData(), &LegacyCore::powerOnIcc});
}

void EmvDeviceController::powerOffIcc() {
    submit({"HostCmd_APDU_PowerOfIcc_0x8252", CommandData(), &LegacyCore::powerOffIcc});
}

void EmvDeviceController::sendApdu(const QString& apdu, int apduLength) {
    submit({kExchangeApdu, apduData("c-apdu", apdu, apduLength), toLegacy(&LegacyCore::sendApdu, apdu, apduLength)});
}

void EmvDeviceController::sendApduWithPkcs7Padding(const QString& apdu) {
    submit(
        {kExchangeApdu, apduData("c-apdu", apdu, std::nullopt), toLegacy(&LegacyCore::sendApduWithPkcs7Padding, apdu)});
}

void EmvDeviceController::powerOnNfc(const QString& pollingData) {
    submit({"HostCmd_NFC_PowerOnNfc_0x8260", CommandData().addHex("NFC Pooling Data", pollingData).addBlockSize(),
            toLegacy(&LegacyCore::powerOnNfc, pollingData), checkHex(pollingData)});
}

void EmvDeviceController::powerOffNfc() {
    submit({"HostCmd_NFC_PowerOfNfc_0x8262", CommandData(), &LegacyCore::powerOffNfc});
}

void EmvDeviceController::nfcDataExchange(const QString& data, int dataLength) {
    submit({kExchangeNfc, apduData("NFC C-APDU", data, dataLength),
            toLegacy(&LegacyCore::nfcDataExchange, data, dataLength), checkHex(data)});
}

// Only old firmware reads Felica.
void EmvDeviceController::readFelicaCardData(const QString& data) {
    submit({kExchangeNfc, std::nullopt, toLegacy(&LegacyCore::readFelicaCardData, data), checkHex(data)});
}

void EmvDeviceController::diduzExchangeApdu(const QString& apdu) {
    submit({kDiduzExchangeApdu, CommandData().addHex("DIDUZ C-APDU", apdu),
            toLegacy(&LegacyCore::diduzExchangeApdu, apdu), checkNotEmpty(apdu.isEmpty())});
}

// Every entry is encoded before the first is sent, so that a bad one cannot stop the batch half way.
void EmvDeviceController::diduzBatchExchangeApdu(const ApduBatch& batch) {
    const auto startBatch = [=, this](CommandData& first) {
        QMap<QString, Bytes> commands;
        for (const auto& [key, entry] : batch.asKeyValueRange()) {
            const CommandData data = batchEntryData(entry);
            first.refuse(data.refusal());
            commands.insert(key, data.bytes());
        }
        if (first.refusal()) return;
        temp_.batch.batchDataDict = commands;
        first.addRaw(takeNextBatchEntry());
    };
    submit({.command = kDiduzExchangeApdu,
            .data = CommandData(),
            .legacy = toLegacy(&LegacyCore::diduzBatchExchangeApdu, batch),
            .refusal = checkBatch(batch),
            .prepare = startBatch});
}

Bytes EmvDeviceController::takeNextBatchEntry() {
    auto& batch = temp_.batch;
    batch.currKeyOfSentBatch = batch.batchDataDict.firstKey();
    return batch.batchDataDict.take(*batch.currKeyOfSentBatch);
}

// Encryption and settings

void EmvDeviceController::encryptPin(QString pin, QString pan) {
    pin.remove(' ');
    pan.remove(' ');
    submit({"HostCmd_EncryptPin_0x8236",
            CommandData().addDigits("pinBlock", pin).add("fullPAN", viewOf(pan.toLatin1())),
            toLegacy(&LegacyCore::encryptPin, pin, pan), checkPinAndPan(pin, pan)});
}

void EmvDeviceController::encryptData(QString data) {
    data.remove(' ');
    submit({.command = "HostCmd_EncryptData_0x810E",
            .data = CommandData().addBlockSize().addHex("Raw Data for encryption", data),
            .legacy = toLegacy(&LegacyCore::encryptData, data),
            .refusal = checkCipherInput(data),
            .isInBlocks = true});
}

void EmvDeviceController::injectSessionKey(const SessionKeyInput& key) {
    submit({.command = "HostCmd_InjectSessionKey_0x8306",
            .data =
                CommandData().addIndex("DF47", key.index.value_or(0)).addHex("DF4A", key.encSK).addHex("DF4B", key.kcv),
            .refusal = checkSessionKey(key)});
}

void EmvDeviceController::readTerminalSetting(const QString& tags) {
    submit({"HostCmd_ReadTerminalSetting_0x8270", CommandData().addHex("DOL", tags),
            toLegacy(&LegacyCore::readTerminalSetting, tags), checkSettingNotEmpty(tags)});
}

void EmvDeviceController::updateTerminalSetting(const QString& tlv) {
    submit({"HostCmd_UpdateTerminalSetting_0x8272", CommandData().addRawHex(tlv),
            toLegacy(&LegacyCore::updateTerminalSetting, tlv), checkSettingUpdate(tlv)});
}

void EmvDeviceController::ota(const QString& data) {
    submit({.command = "HostCmd_OTA_0x8300", .data = CommandData().addRawHex(data), .isInBlocks = true});
}

void EmvDeviceController::echo(const QString& data) {
    submit({.command = "HostCmd_Echo_0x800E",
            .data = CommandData().addBlockSize().addHex("DF45", data),
            .isInBlocks = true});
}

void EmvDeviceController::startGetPhoneNumber() {
    submit({kGetPhoneNumber, CommandData().addTimeout("phoneNumberEntryTimeout", kDefaultTimeout)});
}

void EmvDeviceController::cancelGetPhoneNumber() {
    cancel(kGetPhoneNumber);
}

// Printing

// Unlike all others, these time-outs are binary.
void EmvDeviceController::startPrinting(int numberOfReceipts, int printNextDataTimeout, int noPaperTimeout) {
    submit({kSendPrintData, CommandData()
                                .addNumber("Number of Receipt", numberOfReceipts)
                                .addNumber("receiptTimeout", printNextDataTimeout)
                                .addNumber("noPaperTimeout", noPaperTimeout)});
}

void EmvDeviceController::sendPrinterData(ByteView data) {
    const auto refuse = [this](LegacyCore&) {
        report(
            {Global::CommandNotAvailable, "ErrorType_CommandNotAvailable: DezErezo do not support printer function."});
    };
    submit({.command = kSendPrintData,
            .data = CommandData().add("Receipt Content", data),
            .legacy = refuse,
            .isWithResponse = true});
}

QString EmvDeviceController::getBarCodeCommand(const BarCodeRequest& request) {
    return printerDataOrError(EmvDevice_PrinterUtility::getBarCodeCommand(request));
}

QString EmvDeviceController::getImageCommand(const Picture& picture, int threshold) {
    return printerDataOrError(EmvDevice_PrinterUtility::getImageCommand(picture, threshold));
}

QString EmvDeviceController::printerDataOrError(const QString& text) {
    if (!text.contains("Error")) return text;
    report({Global::InvalidInput, text});
    return "";
}

}  // namespace vantelo::zezov
