#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/LegacyLog.h"

namespace vantelo::zezov {
namespace {

using legacy::Cmd;

constexpr std::uint8_t kNewFormatStatus = 0x80;
// In the new format, a first byte above this asks for an acknowledgement.
constexpr std::uint8_t kHighestWithoutAck = 0x0F;
constexpr std::size_t kPieceHeaderSize = 2;

constexpr Duration kTlvPieceWait = 4s;
constexpr Duration kWaitingForCardDelay = 200ms;
constexpr Duration kOnlineResultRepeatDelay = 300ms;

enum class AckStatus : std::uint8_t {
    Accepted = 0x00,
    ChecksumError = 0xF0,
    CommandNotAvailable = 0xF1,
    DataLengthNotMatch = 0xF2,
    CommandTimeout = 0xF3,
    NotReady = 0xF4,
    AcceptedOnLowBattery = 0xF5,
    BatteryCriticallyLow = 0xF6,
};

enum Trait {
    // Without this, the message belongs to a chip dialogue and is out of place elsewhere.
    kDeviceService = 1,
    // Its handler gets the pieces' data once all have come.
    kTlvPieces = 2,
    // It does not show by itself that the wait for the reader is over.
    kKeepsTimer = 4,
    // It may rightly come twice in a row.
    kRepeatable = 8,
    kNoAck = 16,
    // The handler reads its first byte.
    kHasStatus = 32,
    kTlv = kTlvPieces | kKeepsTimer | kRepeatable,
};

bool isOnlineRequest(Cmd reply) {
    return isOneOf(reply, {Cmd::OnlineRequest, Cmd::AuthorisationRequest, Cmd::FinancialRequest});
}

Cmd idOf(const CommandHistoryEntry& frame) {
    return static_cast<Cmd>(frame.cCmdID);
}

}  // namespace

struct DezErezo0Controller::ReplyKind {
    Cmd id;
    int traits;
    void (DezErezo0Controller::*handle)(const Reply&);

    bool has(Trait trait) const { return traits & trait; }
};

const DezErezo0Controller::ReplyKind& DezErezo0Controller::kindOf(Cmd reply) {
    using Core = DezErezo0Controller;
    static constexpr ReplyKind kKinds[] = {
        {Cmd::Ack, kDeviceService | kKeepsTimer | kNoAck, &Core::onAck},
        {Cmd::PowerDown, kDeviceService | kKeepsTimer | kNoAck, nullptr},
        {Cmd::NewDeviceInfo, kDeviceService, &Core::onNewDeviceInfo},
        {Cmd::DeviceInfo, kDeviceService, &Core::onDeviceInfo},
        {Cmd::Ksn, kDeviceService, &Core::onKsn},
        {Cmd::CardStatus, kDeviceService | kHasStatus, &Core::onCardStatus},
        {Cmd::CancelCheckCard, kDeviceService, &Core::onUnhandledReply},
        {Cmd::EmvCardData, kDeviceService | kTlv, &Core::onEmvCardData},
        {Cmd::ApplicationList, kDeviceService | kKeepsTimer | kRepeatable, &Core::onApplicationPiece},

        {Cmd::StartEmvResult, 0, &Core::onStartEmvResult},
        {Cmd::TerminalTimeRequest, 0, &Core::onTerminalTimeRequest},
        {Cmd::AmountRequest, 0, &Core::onAmountRequest},
        {Cmd::PinRequest, 0, &Core::onPinRequest},
        {Cmd::VerifyIDRequest, 0, &Core::onVerifyIDRequest},
        {Cmd::FinalConfirmRequest, 0, &Core::onFinalConfirmRequest},
        {Cmd::ConnectivityRequest, 0, &Core::onConnectivityRequest},
        {Cmd::ReferralRequest, 0, &Core::onReferralRequest},
        {Cmd::DisplayMessage, kRepeatable | kHasStatus, &Core::onDisplayMessage},
        {Cmd::ClearDisplay, 0, &Core::onClearDisplay},
        {Cmd::OnlineRequest, kTlv, &Core::onOnlineRequest},
        {Cmd::AuthorisationRequest, kTlv, &Core::onOnlineRequest},
        {Cmd::FinancialRequest, kTlv, &Core::onOnlineRequest},
        {Cmd::AdviceRequest, kTlv, &Core::onTransactionData},
        {Cmd::TransactionLog, kTlv, &Core::onTransactionData},
        {Cmd::ReversalData, kTlv, &Core::onTransactionData},
        {Cmd::BatchData, kTlv, &Core::onTransactionData},
        {Cmd::FinancialConfirmation, kTlv, &Core::onTransactionData},
        {Cmd::FailureMessage, kTlv, &Core::onTransactionData},
        {Cmd::TransactionResult, kHasStatus, &Core::onTransactionResult},

        {Cmd::EncryptedPin, kDeviceService, &Core::onEncryptedPin},
        {Cmd::EncryptedData, kDeviceService | kKeepsTimer, &Core::onEncryptedData},
        {Cmd::IccPoweredOn, kDeviceService, &Core::onIccPoweredOn},
        {Cmd::IccPoweredOff, kDeviceService | kHasStatus, &Core::onIccPoweredOff},
        {Cmd::ApduResponse, kDeviceService | kTlv, &Core::onApduResponse},
        {Cmd::ExchangedApdu, kDeviceService, &Core::onExchangedApdu},
        {Cmd::NfcPoweredOn, kDeviceService, &Core::onNfcPoweredOn},
        {Cmd::NfcPoweredOff, kDeviceService, &Core::onNfcPoweredOff},
        {Cmd::NfcData, kDeviceService, &Core::onNfcData},
        {Cmd::FelicaData, kDeviceService | kNoAck, &Core::onFelicaData},
        {Cmd::SettingValue, kDeviceService | kHasStatus, &Core::onSettingValue},
        {Cmd::SettingUpdated, kDeviceService | kHasStatus, &Core::onSettingUpdated},
    };
    // The ids that only the phone sends.
    static constexpr ReplyKind kOther = {Cmd::None, 0, &Core::onUnhandledReply};
    const auto* found = std::ranges::find(kKinds, reply, &ReplyKind::id);
    return found == std::end(kKinds) ? kOther : *found;
}

// The way of every message

void DezErezo0Controller::onDataReceived(const ReceivedFrame& frame) {
    if (!delegate_) return;
    const Reply reply = {static_cast<Cmd>(frame.cCmdID), frame.data, frame.cResendByte == kNewFormatStatus};
    sendAndDecodeThread().post(delayedCalls_, [=, this] { DezErezo0DecodeCommandData(reply); });
}

void DezErezo0Controller::DezErezo0DecodeCommandData(const Reply& reply) {
    if (DezErezo0_FormatProtocol::getCmdNameByCmdID(reply.id).isEmpty()) return onUnknownReply();
    const ReplyKind& kind = kindOf(reply.id);
    if (!kind.handle) return;
    performSelector_stopAudioAfterPressedHome(kBackgroundGrace);
    if (needsAck(reply)) GenerateAckWithDelay(reply.id);
    if (!isExpected(reply.id)) return onUnexpectedReply();
    if (isReceivedDuplicatedCmd(reply.id)) {
        qCInfo(legacyLog, "DezErezoLog_DUP_%02X", byteOf(reply.id));
        return;
    }

    if (!kind.has(kKeepsTimer)) stopTimerInAllThread();
    if (reply.id == Cmd::TransactionResult) temp_.clearPresetAmountData();
    if (kind.has(kHasStatus) && reply.data.empty()) return failLength(hexText(Bytes{byteOf(reply.id)}));
    kind.has(kTlvPieces) ? onTlvPiece(reply) : (this->*kind.handle)(reply);
}

bool DezErezo0Controller::needsAck(const Reply& reply) const {
    if (kindOf(reply.id).has(kNoAck) || temp_.currCmdID == Cmd::FastNfcExchange) return false;
    return !isSupportNewCommandFormat() || (!reply.data.empty() && reply.data[0] > kHighestWithoutAck);
}

bool DezErezo0Controller::isExpected(Cmd reply) const {
    const bool isPromptForCardData = reply == Cmd::DisplayMessage && temp_.currCmdID == Cmd::GetEmvCardData;
    return kindOf(reply).has(kDeviceService) || isPromptForCardData || isAlreadyStartEMV();
}

bool DezErezo0Controller::isAlreadyStartEMV() const {
    const auto& history = transport_.commandHistory();
    return history.end() != std::ranges::adjacent_find(history, [](const auto& frame, const auto& next) {
               return isOneOf(idOf(frame), {Cmd::StartEmv, Cmd::StartEmvWithData}) && idOf(next) == Cmd::Ack;
           });
}

// A reader that has missed the acknowledgement says the same again. The history already ends with this frame.
bool DezErezo0Controller::isReceivedDuplicatedCmd(Cmd reply) const {
    if (kindOf(reply).has(kRepeatable)) return false;
    const auto& history = transport_.commandHistory();
    const auto repeatsFrom = [&](std::size_t back) {
        if (history.size() < back) return false;
        const auto frames = history.end() - back;
        return idOf(frames[0]) == reply && idOf(frames[1]) == Cmd::Ack && idOf(frames[2]) == reply;
    };
    // The repeat is caught when it comes, X F1 X, not one frame later: else it would be taken once more as new.
    // The start command shares its id with its result, so it matters who sent the acknowledgement.
    return repeatsFrom(4) || (repeatsFrom(3) && reply != Cmd::Ack && !history.end()[-2].isReceived);
}

void DezErezo0Controller::onUnknownReply() {
    resetDezErezo0Controller();
    reportError(Global::CommandNotAvailable,
                "GlobalEmvEnum_ErrorType_CommandNotAvailable - API do not recognize this command (DezErezo0)");
}

// The reader is still in a dialogue that the phone has left, and has not heard the command that begins anew.
void DezErezo0Controller::onUnexpectedReply() {
    stopTimerInAllThread();
    setIdle();
    if (temp_.currCmdID == Cmd::CheckCard) checkCard();
    if (temp_.currCmdID == Cmd::GetDeviceInfo) requestDeviceInfo(temp_.isGettingProductInfo);
}

void DezErezo0Controller::onUnhandledReply(const Reply&) {
    qCWarning(legacyLog) << "DezErezoLog_ERCD_ELS";
    fail(Global::CommError, "GlobalEmvEnum_ErrorType_CommError: ERCD_ELS");
}

// The reader's acknowledgements

// Where it only says that the command did not get through, the response timer sends that again.
void DezErezo0Controller::onAck(const Reply& reply) {
    if (reply.data.size() < 2) return failLength("F1");
    const auto note = [](const char* line) { qCInfo(legacyLog) << line; };
    switch (static_cast<AckStatus>(reply.data[1])) {
        case AckStatus::Accepted:
            return onCommandAccepted();
        case AckStatus::ChecksumError:
            note("DezErezoLog_CSE_1");
            return printDebugMessage("DezErezoLog_CSE_1: Checksum Error");
        case AckStatus::CommandNotAvailable:
            return onCommandNotAvailable(static_cast<Cmd>(reply.data[0]));
        case AckStatus::DataLengthNotMatch:
            return note("DezErezoLog_DLNM_1");
        case AckStatus::CommandTimeout:
            return note("DezErezoLog_CTO_1");
        case AckStatus::NotReady:
            return;
        case AckStatus::AcceptedOnLowBattery:
            note("DezErezoLog_LowBattery");
            report(&Delegate::onCoreBatteryLow, Global::BatteryLow);
            return onCommandAccepted();
        case AckStatus::BatteryCriticallyLow:
            note("DezErezoLog_VeryLowBattery");
            ResetTimerAndResetTempData();
            return report(&Delegate::onCoreBatteryLow, Global::BatteryCriticallyLow);
    }
    fail(Global::CommandNotAvailable, "GlobalEmvEnum_ErrorType_CommandNotAvailable - Unknown command status 1");
}

// An accepted command is not sent again, so its data, which may be a PIN, is wiped at once.
void DezErezo0Controller::onCommandAccepted() {
    stopTimerInAllThread();
    wipe(temp_.currCmdData);
    transport_.wipeDebugHexString_SendByte();
    temp_.lastAssembledID = Cmd::None;
    switch (temp_.currCmdID) {
        case Cmd::GetEmvCardData:
            return setIdle();
        case Cmd::CancelCheckCard:
            return endCancelCheckCard(true);
        case Cmd::CheckCard:
            emitLater(Cmd::Ack, kWaitingForCardDelay, [this] { performSelector_onWaitingForCard(); });
            return setIdle();
        default:
            if (const auto wait = resultWaitOf(temp_.currCmdID)) Timer_StartTimerWithMaxResendCount({.wait = *wait});
    }
}

void DezErezo0Controller::onCommandNotAvailable(Cmd refused) {
    if (refused == Cmd::OnlineResult) return;
    if (refused == Cmd::StartEmvWithData) {
        stopTimerInAllThread();
        setIdle();
        startEmv(temp_.tempEmvOption);
        temp_.isNewStartEmv_AutoSkipSetTerminalTimeAndOnlineConnectivityCheck = true;
        return;
    }
    if (refused == Cmd::None) {
        qCInfo(legacyLog) << "DezErezoLog_CNA_1";
        if (temp_.currCmdID == Cmd::None) return;
        qCWarning(legacyLog) << "DezErezoLog_CNA_2";
        return failCommunication("Err00");
    }
    switch (temp_.currCmdID) {
        case Cmd::SetAmount:
            stopTimerInAllThread();
            return setIdle();
        case Cmd::CancelCheckCard:
            return endCancelCheckCard(false);
        case Cmd::GetNewDeviceInfo:
            setCommandFormat(CommandFormat::Old);
            return sendCommandAfterCheckedDeviceCommandFormat();
        default:
            qCWarning(legacyLog) << "DezErezoLog_CNA_3";
            fail(Global::CommandNotAvailable, "GlobalEmvEnum_ErrorType_CommandNotAvailable");
    }
}

// Messages in pieces. Each piece begins with the number of pieces and its own number, from 1.

// The data of all pieces, once this one is the last. A piece out of turn is dropped, and the timer decides.
std::optional<std::vector<Bytes>> DezErezo0Controller::addPiece(const Reply& piece, Duration wait) {
    ByteReader in(piece.data);
    const std::size_t count = in.u8(), number = in.u8();
    auto& [id, pieces] = temp_.assembly;
    if (number != pieces.size() + 1 || (!pieces.empty() && id != piece.id)) {
        const bool isRepeat = number == pieces.size();
        qCInfo(legacyLog, "DezErezoLog_CPW_%d", (piece.id == Cmd::ApplicationList ? 3 : 1) + !isRepeat);
        if (pieces.empty()) onStrayPiece(piece, wait);
        return std::nullopt;
    }
    id = piece.id;
    pieces.push_back(toBytes(in.rest()));
    if (number != count) {
        Timer_StartTimerWithMaxResendCount({.wait = wait});
        return std::nullopt;
    }
    stopTimerInAllThread();
    temp_.lastAssembledID = piece.id;
    return std::exchange(temp_.assembly, {}).pieces;
}

// Either the end of a message that is complete comes again, or the beginning of a new one was lost.
void DezErezo0Controller::onStrayPiece(const Reply& piece, Duration wait) {
    const bool isLast = piece.data.size() >= kPieceHeaderSize && piece.data[0] == piece.data[1];
    if (isLast && answerRepeatedOnlineRequest(piece.id)) return;
    if (piece.id != temp_.lastAssembledID && !responseTimer_.isActive())
        Timer_StartTimerWithMaxResendCount({.wait = wait});
}

void DezErezo0Controller::onTlvPiece(const Reply& piece) {
    const ReplyKind& kind = kindOf(piece.id);
    Reply whole = {piece.id};
    if (!piece.data.empty()) {
        const auto pieces = addPiece(piece, kTlvPieceWait);
        if (!pieces || answerRepeatedOnlineRequest(piece.id)) return;
        for (const Bytes& data : *pieces) append(whole.data, data);
        temp_.ignoreCmdArray.insert(piece.id);
    } else if (!kind.has(kDeviceService)) {
        qCWarning(legacyLog) << "DezErezoLog_CPW_LEN_0";
        return ResetTimerAndResetTempData();
    }
    (this->*kind.handle)(whole);
}

// A reader that has missed the issuer's answer asks again. The application must not go online twice for it.
bool DezErezo0Controller::answerRepeatedOnlineRequest(Cmd reply) {
    if (!isOnlineRequest(reply) || !temp_.ignoreCmdArray.contains(reply)) return false;
    qCInfo(legacyLog) << "DezErezoLog_DUP_SEP";
    if (!temp_.isCalledSendOnlineProcessResult) return false;
    stopTimerInAllThread();
    onlineResultRepeat_ = sendAndDecodeThread().after(delayedCalls_, kOnlineResultRepeatDelay,
                                                      [this] { sendOnlineProcessResultAgain(); });
    return true;
}

}  // namespace vantelo::zezov
