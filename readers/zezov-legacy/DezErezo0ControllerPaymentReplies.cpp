#include "platform/core/QtBytes.h"
#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/Format61.h"
#include "readers/zezov-legacy/LegacyInputs.h"
#include "readers/zezov-legacy/LegacyLog.h"
#include "readers/zezov-legacy/LegacyValues.h"

namespace vantelo::zezov {
namespace {

using namespace legacy;

constexpr std::uint8_t kCheckCardInputRefused = 10;
constexpr std::uint8_t kTransactionInputRefused = 14;
constexpr std::uint8_t kUnreadableStatus = 0xFF;
// The reader goes on by itself after these display messages, so the core keeps waiting.
constexpr std::uint8_t kProgressMessages[] = {28, 29, 30, 32};
constexpr Duration kApplicationPieceWait = 2s;

}  // namespace

// The card

void DezErezo0Controller::onCardStatus(const Reply& reply) {
    if (temp_.currCmdID != Cmd::CheckCard) {
        qCInfo(legacyLog) << "DezErezoLog_WRC_7B_2";
        return setIdle();
    }
    cancelWaitingForCard();
    const std::uint8_t status = reply.isReceivedNewCommandFormat ? kUnreadableStatus : reply.data[0];
    if (status == kCheckCardInputRefused) return fail(Global::InvalidInput, invalidInput({}).message);
    const std::optional<Global> result = checkCardResultOf(status);
    if (!result) {
        setIdle();
        return reportError(
            Global::CommandNotAvailable,
            QString::asprintf("GlobalEmvEnum_ErrorType_CommandNotAvailable - Unknown command status 2-%02X", status));
    }
    // Only with a chip does the dialogue go on.
    if (result != Global::ChipInserted) {
        temp_.currCmdID = Cmd::None;
        transport_.clearCommandHistory();
    }

    QVariantMap card;
    if (carriesStripeData(*result))
        card = parseSwipe(ByteView(reply.data).subspan(1));
    else
        setIdle();
    if (card.contains("Error")) return failCommunication(card["Error"].toString());
    reportLater(reply.id, DelayCode::CardResult, result == Global::NoCard ? Then::Finish : Then::Continue,
                &Delegate::onCoreReturnCheckCardResult, *result, card);
}

void DezErezo0Controller::onEmvCardData(const Reply& reply) {
    setIdle();
    stopAudioSoonInBackground();
    const QString tlv = hexText(reply.data);
    if (std::exchange(temp_.isUsingGetEmvCardNumber, false))
        report(&Delegate::onDezErezo0ReturnEmvCardNumber, cardNumberIn(tlv));
    else
        report(&Delegate::onCoreReturnEmvCardDataResult, tlv);
}

// The first piece has no name; each of the others has one.
void DezErezo0Controller::onApplicationPiece(const Reply& piece) {
    if (!isOneOf(temp_.currCmdID, {Cmd::GetEmvCardData, Cmd::SelectApplication}) && !isAlreadyStartEMV()) {
        qCInfo(legacyLog) << "DezErezoLog_WRC_07_2";
        stopTimerInAllThread();
        return setIdle();
    }
    if (piece.data.size() < 2) return failLength("1");
    const auto pieces = addPiece(piece, kApplicationPieceWait);
    if (!pieces) return;
    QStringList names;
    for (const Bytes& data : std::span(*pieces).subspan(1)) {
        const std::optional<QString> name = parseApplicationName(data);
        if (!name) return failLength("1");
        names << *name;
    }
    temp_.numOfApplicationList = names.size();
    reportLater(piece.id, DelayCode::CardResult, Then::Continue, &Delegate::onCoreRequestSelectApplication, names);
}

// The requests of the chip dialogue

void DezErezo0Controller::onAmountRequest(const Reply& reply) {
    temp_.isRequestSetAmountByDevice = !temp_.presetAmount;
    if (temp_.presetAmount) return send(Cmd::SetAmount, *temp_.presetAmount);
    reportLater(reply.id, DelayCode::Request, Then::Continue, &Delegate::onCoreRequestSetAmount);
}

void DezErezo0Controller::onTerminalTimeRequest(const Reply& reply) {
    if (!temp_.isNewStartEmv_AutoSkipSetTerminalTimeAndOnlineConnectivityCheck)
        return reportLater(reply.id, DelayCode::Request, Then::Continue, &Delegate::onDezErezo0RequestTerminalTime);
    setIdle();
    // The time is kept until the transaction ends, since a reader that misses this answer asks again.
    sendTerminalTime(temp_.tempTerminalTime);
}

void DezErezo0Controller::onConnectivityRequest(const Reply& reply) {
    if (!temp_.isNewStartEmv_AutoSkipSetTerminalTimeAndOnlineConnectivityCheck)
        return reportLater(reply.id, DelayCode::Request, Then::Continue,
                           &Delegate::onCoreRequestCheckServerConnectivity);
    setIdle();
    sendServerConnectivity(true);
}

void DezErezo0Controller::onPinRequest(const Reply& reply) {
    reportLater(reply.id, DelayCode::Request, Then::Continue, &Delegate::onCoreRequestPinEntry);
}

void DezErezo0Controller::onVerifyIDRequest(const Reply& reply) {
    reportLater(reply.id, DelayCode::Request, Then::Continue, &Delegate::onCoreRequestVerifyID, hexText(reply.data));
}

void DezErezo0Controller::onFinalConfirmRequest(const Reply& reply) {
    reportLater(reply.id, DelayCode::Request, Then::Continue, &Delegate::onCoreRequestFinalConfirm);
}

// The card's number, padded with FF.
void DezErezo0Controller::onReferralRequest(const Reply& reply) {
    setIdle();
    report(&Delegate::onDezErezo0RequestReferProcess, hexText(reply.data).remove("FF"));
}

void DezErezo0Controller::onOnlineRequest(const Reply& reply) {
    if (const auto tlv = unwrapOrFail(reply))
        reportLater(Cmd::OnlineRequest, DelayCode::CardResult, Then::Continue, &Delegate::onCoreRequestOnlineProcess,
                    *tlv);
}

// What it tells

void DezErezo0Controller::onTransactionData(const Reply& reply) {
    setIdle();
    if (reply.id == Cmd::AdviceRequest) return report(&Delegate::onDezErezo0RequestAdviceProcess, hexText(reply.data));
    if (reply.id == Cmd::TransactionLog) return report(&Delegate::onDezErezo0ReturnTransactionLog, hexText(reply.data));
    if (const auto tlv = unwrapOrFail(reply))
        report(reply.id == Cmd::ReversalData ? &Delegate::onCoreReturnReversalData : &Delegate::onCoreReturnBatchData,
               *tlv);
}

// A damaged frame ends the dialogue as a communication error: its text, passed on as data, could go online.
std::optional<QString> DezErezo0Controller::unwrapOrFail(const Reply& reply) {
    const QString tlv = validateFormat61(hexText(reply.data));
    if (tlv != kInvalidFormat61) return tlv;
    failCommunication(kInvalidFormat61);
    return std::nullopt;
}

void DezErezo0Controller::onDisplayMessage(const Reply& reply) {
    if (std::ranges::count(kProgressMessages, reply.data[0]) > 0) return;
    setIdle();
    if (const auto text = displayTextOf(reply.data[0])) report(&Delegate::onCoreRequestDisplayText, *text);
}

void DezErezo0Controller::onClearDisplay(const Reply&) {
    setIdle();
    report(&Delegate::onCoreRequestClearDisplay);
}

void DezErezo0Controller::onTransactionResult(const Reply& reply) {
    const std::uint8_t status = reply.data[0];
    if (status == kTransactionInputRefused) return fail(Global::InvalidInput, invalidInput({}).message);
    const std::optional<Global> result = transactionResultOf(status);
    if (!result)
        return fail(Global::Unknown,
                    QString::asprintf("GlobalEmvEnum_ErrorType_Unknown - Unknown transaction result (%02X)", status));
    temp_.tempTransactionResultData = parseTransactionResult(*result, reply.data);
    emitLater(reply.id, delayOf(DelayCode::TransactionResult), [=, this] {
        ResetTimerAndResetTempData();
        stopAudioSoonInBackground();
        report(&Delegate::onCoreReturnTransactionResult, *result, QVariantMap());
    });
}

}  // namespace vantelo::zezov
