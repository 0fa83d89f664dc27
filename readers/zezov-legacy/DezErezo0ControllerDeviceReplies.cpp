#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/LegacyLog.h"
#include "readers/zezov-legacy/LegacyValues.h"
#include "readers/zezov-transport/Checksums.h"

namespace vantelo::zezov {
namespace {

using namespace legacy;

constexpr std::size_t kPinBlockSize = 8;
// Two bytes of header and the check byte.
constexpr std::size_t kShortestCheckedReply = 3;
// The top bits of an APDU's length word, and their value when the APDU is padded.
constexpr int kPaddingMask = 0xC000, kPkcs7Padded = 0x8000;

constexpr Global kSettingFailed = Global::SettingSuccess + 1;
// By the reader's status. Only an update can end in the third.
constexpr Global kSettingResults[] = {Global::SettingSuccess, Global::SettingNotFound, Global::SettingNotFound + 1};

// A field that should not be empty. The event follows all the same.
QString expectedText(ByteView field, const char* logLine) {
    if (field.empty()) qCInfo(legacyLog) << logLine;
    return hexText(field);
}

// What follows the two bytes of header, less some bytes at the end.
QString bodyOf(ByteView reply, std::size_t trailing) {
    return hexText(reply.subspan(2, reply.size() - std::min(reply.size(), 2 + trailing)));
}

}  // namespace

// The reader

void DezErezo0Controller::onNewDeviceInfo(const Reply&) {
    if (!isSupportNewCommandFormat()) setCommandFormat(CommandFormat::Old);
    sendCommandAfterCheckedDeviceCommandFormat();
}

void DezErezo0Controller::onDeviceInfo(const Reply& reply) {
    if (isSupportNewCommandFormat()) return;
    const std::optional<QVariantMap> info = parseDeviceInfo(reply.data);
    if (!info) return failLength(reply.data.size() < kShortestDeviceInfo ? "2" : "3");
    if (std::exchange(temp_.isGettingProductInfo, false))
        reportLater(reply.id, DelayCode::DeviceResult, Then::Finish, &Delegate::onDezErezo0DeviceHere, true);
    else
        reportLater(reply.id, DelayCode::DeviceResult, Then::Finish, &Delegate::onCoreReturnDeviceInfo, *info);
}

void DezErezo0Controller::onKsn(const Reply& reply) {
    setIdle();
    reportLater(reply.id, DelayCode::DeviceResult, Then::Finish, &Delegate::onDezErezo0ReturnKsn, parseKsn(reply.data));
}

void DezErezo0Controller::onSettingValue(const Reply& reply) {
    setIdle();
    ByteReader in(reply.data);
    const std::uint8_t status = in.u8();
    report(&Delegate::onCoreReturnReadTerminalSettingResult, status < 2 ? kSettingResults[status] : kSettingFailed,
           expectedText(in.rest(), "DezErezoLog_LenErr_49_1"));
}

void DezErezo0Controller::onSettingUpdated(const Reply& reply) {
    setIdle();
    const std::uint8_t status = reply.data[0];
    report(&Delegate::onCoreReturnUpdateTerminalSettingResult,
           status < std::size(kSettingResults) ? kSettingResults[status] : kSettingFailed);
}

// Encryption

void DezErezo0Controller::onEncryptedPin(const Reply& reply) {
    if (reply.data.size() != kKsnSize + kPinBlockSize) return failLength("41");
    setIdle();
    const ByteView data = reply.data;
    report(&Delegate::onDezErezo0ReturnEncryptPinResult, hexText(data.last(kPinBlockSize)),
           hexText(data.first(kKsnSize)));
}

// The reader answers each piece, the first one with the KSN in front.
void DezErezo0Controller::onEncryptedData(const Reply& reply) {
    ByteReader in(reply.data);
    const int count = in.u8(), index = in.u8();
    if (!in.ok()) return failLength("43");
    auto& work = temp_.encryption;
    if (index == 0 || index != work.currSendEncryptDataIndex) return;

    if (index == 1) work.tempEncryptDataKsn = expectedText(in.take(kKsnSize), "DezErezoLog_LenErr_43_1");
    work.tempEncryptDataResult +=
        expectedText(in.rest(), index == 1 ? "DezErezoLog_LenErr_43_2" : "DezErezoLog_LenErr_43_3");
    if (index != count) return sendCommand_encryptData(index + 1);
    reportLater(reply.id, DelayCode::Request, Then::Continue, &Delegate::onCoreReturnEncryptDataResult,
                work.tempEncryptDataResult, work.tempEncryptDataKsn);
    work = {};
}

// The chip

void DezErezo0Controller::onIccPoweredOn(const Reply& reply) {
    setIdle();
    if (reply.data.empty()) {
        stopAudioSoonInBackground();
        return report(&Delegate::onDezErezo0ReturnPowerOnIccResult, false, "", "", 0);
    }
    ByteReader in(reply.data);
    const QString ksn = hexText(in.take(kKsnSize));
    const int atrLength = in.u16();
    if (!in.ok()) return failLength("4");
    report(&Delegate::onDezErezo0ReturnPowerOnIccResult, true, ksn, expectedText(in.rest(), "DezErezoLog_LenErr_27_1"),
           atrLength);
}

void DezErezo0Controller::onIccPoweredOff(const Reply& reply) {
    setIdle();
    report(&Delegate::onDezErezo0ReturnPowerOffIccResult, reply.data[0] == 0);
}

void DezErezo0Controller::onApduResponse(const Reply& reply) {
    setIdle();
    const bool isSuccess = !reply.data.empty();
    if (isSuccess && reply.data.size() < kShortestCheckedReply) return failLength("7");
    if (!validateSpCrc(reply.data)) return failLength("79");
    const int length = ByteReader(reply.data).u16();
    const QString apdu = isSuccess ? bodyOf(reply.data, 1) : "";
    if (temp_.isSendApduWithPkcs7 || (length & kPaddingMask) == kPkcs7Padded)
        report(&Delegate::onDezErezo0ReturnApduResultWithPkcs7Padding, isSuccess, apdu);
    else
        report(&Delegate::onDezErezo0ReturnApduResult, isSuccess, apdu, length);
}

void DezErezo0Controller::onExchangedApdu(const Reply& reply) {
    if (reply.data.size() < kShortestCheckedReply || !validateSpCrc(reply.data)) return failLength("77");
    setIdle();
    if (reply.data[0] == kSingleExchange)
        report(&Delegate::onDezErezo0ReturnDiduzExchangeApduResult, bodyOf(reply.data, 1));
    if (reply.data[0] == kBatchExchange) continueBatch(bodyOf(reply.data, 2));
}

void DezErezo0Controller::continueBatch(const QString& response) {
    auto& batch = temp_.batch;
    if (!batch.currKeyOfSentBatch) return;
    batch.batchResponseResultDict[*batch.currKeyOfSentBatch] = response;
    if (!batch.batchDataDict.isEmpty()) return sendOneCommandFromBatch();
    report(&Delegate::onDezErezo0ReturnDiduzBatchExchangeApduResult, batch.batchResponseResultDict);
    temp_.clearBatchDataTempValue();
}

// Contactless cards

void DezErezo0Controller::onNfcPoweredOn(const Reply& reply) {
    setIdle();
    if (temp_.currCmdID != Cmd::PowerOnNfc) {
        qCInfo(legacyLog) << "DezErezoLog_WRC_37_2";
        return;
    }
    if (reply.data.empty()) return report(&Delegate::onDezErezo0ReturnPowerOnNfcResult, false, "", 0);
    ByteReader in(reply.data);
    const int length = in.u16();
    if (!in.ok()) return failLength("5");
    report(&Delegate::onDezErezo0ReturnPowerOnNfcResult, true, expectedText(in.rest(), "DezErezoLog_LenErr_37_1"),
           length);
}

void DezErezo0Controller::onNfcPoweredOff(const Reply& reply) {
    setIdle();
    report(&Delegate::onDezErezo0ReturnPowerOffNfcResult, !reply.data.empty());
}

void DezErezo0Controller::onNfcData(const Reply& reply) {
    // The contactless chip is silent; there is no card; the card is silent; the card needs more time.
    static const QMap<QString, Global> kWithoutData = {{"", Global::NfcNoData},
                                                       {"00", Global::NfcNoData},
                                                       {"000101", Global::NfcNoData},
                                                       {"000102", Global::NfcPending}};
    setIdle();
    stopAudioSoonInBackground();
    if (reply.data.empty()) printDebugMessage("NFC Chip no response");
    if (hexText(reply.data) == u"00") printDebugMessage("No card detected");
    if (const auto result = kWithoutData.find(hexText(reply.data)); result != kWithoutData.end())
        return report(&Delegate::onDezErezo0ReturnNfcDataResult, *result, "", 0);
    ByteReader in(reply.data);
    const int length = in.u16();
    if (!in.ok()) return failLength("3B");
    report(&Delegate::onDezErezo0ReturnNfcDataResult, Global::NfcDataReturned,
           expectedText(in.rest(), "DezErezoLog_LenErr_3B_1"), length);
}

void DezErezo0Controller::onFelicaData(const Reply& reply) {
    if (!validateSpCrc(reply.data)) return failLength("3D");
    setIdle();
    const QString data = hexText(reply.data);
    if (data.isEmpty() || data == "000101C5")
        report(&Delegate::onDezErezo0ReturnFelicaCardDataResult, Global::NfcNoData, "");
    else
        report(&Delegate::onDezErezo0ReturnFelicaCardDataResult, Global::NfcDataReturned, data.chopped(2));
}

}  // namespace vantelo::zezov
