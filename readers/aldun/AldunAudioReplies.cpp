#include "platform/core/UserSettings.h"
#include "platform/core/WholeFile.h"
#include "readers/aldun/AldunAudio.h"
#include "readers/aldun/protocol/Hex.h"
#include "readers/aldun/protocol/ReplyLayouts.h"

namespace vantelo::aldun {

std::optional<ParseCode> AldunAudio::dispatch(Reply& reply) {
    using namespace layout;
    using Self = AldunAudio;
    static constexpr ReplyRow<Self> kRows[] = {
        {Op::GetKsn, ksnAndVersion, &Self::reportKsnAndVersion, Decode::OnSuccess, &Self::sendsPlainFrames},
        {Op::GetKsn, ksnAndSerial, &Self::finishOnSuccess, Decode::OnSuccess, &Self::getsKsnWithSerial},
        {Op::Swipe, audioSwipe, &Self::reportSwipe, Decode::OnSuccess, &Self::sendsPlainFrames},
        {Op::InitApp, nullptr, &Self::reportInit},
        {Op::Encrypt, wholeData<&RetData::desResult>, &Self::reportEncryption, Decode::Always},
        {Op::GetCardNo, wholeData<&RetData::cardno>, &Self::reportCardNumber},
        {Op::GetTrackPlaintext, plainTracksAndPan, nullptr, Decode::Always},
        {Op::GetTrackCipher, trackCipherAndPan, nullptr, Decode::Always},
        {Op::Mac, mac, &Self::keepMac, Decode::Always},
        {Op::EncryptPin, wholeData<&RetData::enPin>, &Self::calledTranPinComplete},
        {Op::DeviceInfo, deviceKind, &Self::calldelegateKind},
        {Op::UpdateParameters, wholeData<&RetData::param>, &Self::calldelegateParam},
        {Op::CompleteChip, chipCompletion, &Self::calldelegateIcReturnData},
        {Op::ReadCard, audioCard, &Self::reportCard, Decode::OnSuccess, &Self::readsCardsToCallback},
        {Op::ReadCard, audioCardRecord, &Self::reportCardProgress, Decode::OnSuccess, &Self::readsCardsToRecord},
    };
    return dispatchBy(kRows, reply);
}

// The exchange is over, and with it the recording.
ParseCode AldunAudio::finish(ParseCode code) {
    StopRec();
    return code;
}

ParseCode AldunAudio::finishOnSuccess(Reply& reply) {
    return reply.succeeded() ? finish(ParseCode::Record) : ParseCode::Record;
}

ParseCode AldunAudio::failCommand() {
    return readsCardsToCallback() ? finish(ParseCode::CommandFailed) : ParseCode::Record;
}

ParseCode AldunAudio::reportKsnAndVersion(Reply& reply) {
    log_("蔚刷");
    return reply.succeeded() ? finish(calldelegateksnAndVersion(reply)) : ParseCode::Record;
}

ParseCode AldunAudio::reportCardNumber(Reply& reply) {
    return reply.status == status::kWaitingForCard ? ParseCode::Busy : finishOnSuccess(reply);
}

ParseCode AldunAudio::reportReadStatus(const Reply& reply) {
    if (reply.status == status::kWaitingForCard) return ParseCode::WaitingForCard;
    if (reply.status == status::kBadSwipe) return ParseCode::BadSwipe;
    return reply.status == status::kUnknownCommand ? finish(ParseCode::UnknownCommand) : ParseCode::Record;
}

ParseCode AldunAudio::reportSwipe(Reply& reply) {
    log_("蔚刷刷卡返回");
    if (!reply.succeeded()) return reportReadStatus(reply);
    log_("刷卡成功");
    calldelegateICCompleted(reply);
    return finish(ParseCode::Busy);
}

ParseCode AldunAudio::reportCard(Reply& reply) {
    switch (reply.status) {
        case status::kSuccess:
            calldelegateICCompleted(reply);
            return finish(ParseCode::CardDelivered);
        case status::kBusyWithChip:
            calldelegateUser();
            return ParseCode::Busy;
        case status::kChipFailed:
            return ParseCode::ChipFailed;
        default:
            return reportReadStatus(reply);
    }
}

ParseCode AldunAudio::reportCardProgress(Reply& reply) {
    if (reply.status == status::kWaitingForCard) return ParseCode::WaitingForCard;
    if (reply.status == status::kBusyWithChip) return ParseCode::BusyWithChip;
    return reply.status == status::kChipFailed ? ParseCode::Reported : ParseCode::Record;
}

ParseCode AldunAudio::calledTranPinComplete(Reply& reply) {
    if (!reply.succeeded()) return ParseCode::Record;
    tellLaterOnMain(&AldunListener::tranPinComplete, reply.record.enPin.hex());
    return finish(ParseCode::Busy);
}

// While debugging, the last MAC is kept in a property list.
ParseCode AldunAudio::keepMac(Reply& reply) {
    if (!log_.isOn) return ParseCode::Record;
    const QString list = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>mac_Value</key><string>%1</string></dict></plist>
)";
    // A record that is not written is logged as such, and the reply is read as ever.
    writeWholeFile(privateDataDirectory() + "/mac.plist", list.arg(reply.record.mac.hex()).toUtf8());
    return ParseCode::Record;
}

ParseCode AldunAudio::calldelegateKind(Reply& reply) {
    const bool isUnknown = reply.status == status::kUnknownCommand && readsCardsToCallback();
    if (!reply.succeeded() && !isUnknown) return failCommand();
    tellOnMain(&AldunListener::onDeviceKind, isUnknown ? -1 : decimalOfDigits(reply.record.deviceKind.bytes()));
    return isUnknown ? ParseCode::Record : decodeRest(reply, layout::audioDeviceFields);
}

ParseCode AldunAudio::calldelegateParam(Reply& reply) {
    if (keyRepairActive_) return continueKeyRepair(reply) ? finish(ParseCode::Reported) : ParseCode::Reported;
    if (reply.status == status::kUnknownCommand && readsCardsToCallback()) return finish(ParseCode::UnknownCommand);
    if (!reply.succeeded()) return failCommand();
    tellOnMain(&AldunListener::onLoadParam, reply.record.param.hex());
    return finish(ParseCode::Busy);
}

ParseCode AldunAudio::calldelegateIcReturnData(Reply& reply) {
    const RetData& record = reply.record;
    if (reply.succeeded())
        tellLaterOnMain(&AldunListener::onICResponse, record.icResult, record.icScript.hex(), record.icData.hex());
    else if (reply.status == status::kChipFailed)
        tellOnMain(&AldunListener::onICResponse, -1, QString(""), QString(""));
    else
        return reply.status == status::kUnknownCommand ? finish(ParseCode::UnknownCommand) : failCommand();
    return finish(ParseCode::Reported);
}

}  // namespace vantelo::aldun
