#include "sdk/BusinessLib/Pboc/CardOperation.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "sdk/BusinessLib/Pboc/IssuerScripts.h"
#include "sdk/BusinessLib/Pboc/OnlineCompletion.h"
#include "sdk/BusinessLib/Pboc/Trade.h"
#include "sdk/BusinessLib/Pboc/TradeOutput.h"

namespace vantelo::businesslib::pboc {
namespace {

// The first byte of an answer, which the card data decoder skips.
constexpr std::uint8_t kOnlineRequest = 0x02, kCompleted = 0x00;

TradeReply trade_iccard_operation(Kernel& k) {
    if (card_operation(k)) return {kDialogueFailed};
    k.val_system_info.tradeStep = TradeStep::Authorised;
    const Bytes amount = k.kind == TransactionKind::Load ? k.reversal_info.amount : Bytes();
    return {kOk, concat(amount, kOnlineRequest, authorisationObjects(k))};
}

// The card that asked to go online is still the kernel's card, and its payment has come that far.
bool hasReached(const Kernel& k, TradeStep step) {
    return k.ICC_TRANS_STEP == Step::Cryptogram && k.val_system_info.tradeStep == step;
}

Status checkAuthorised(const Kernel& k) {
    if (!k.val_system_info.isCardPresent) return kNoCard;
    return hasReached(k, TradeStep::Authorised) ? kOk : kOutOfSequence;
}

Status saveRecord(Kernel& k, TradeRecord::Status status, TradeRecord::Flag flag) {
    TradeRecord& record = k.reversal_info;
    record.status = status;
    record.flag = flag;
    record.objects = completionObjects(k);
    return k.store.record_save(record) ? kOk : kRecordFailure;
}

Status trade_record(Kernel& k, ByteView reference) {
    k.reversal_info.reference = resized(reference, TradeRecord::kReferenceBytes);
    if (const Status status = saveRecord(k, TradeRecord::kPending, TradeRecord::kAwaitingHost)) return status;
    k.val_system_info.tradeStep = TradeStep::Recorded;
    return kOk;
}

// Empty when no PIN is stored. The block has no part of the PAN in it.
std::optional<Bytes> encipheredPin(const Kernel& k) {
    if (k.pin_ic[0] == 0) return Bytes();
    const auto cipher = pboc_des_encrypt(DesSelector::Ecb, k.PINkey, concat(k.pin_ic, Bytes(4, 0xFF)));
    return cipher ? std::optional(encodeTlv(tag::kPinData, *cipher)) : std::nullopt;
}

TradeReply trade_track2_pin(Kernel& k, ByteView reference) {
    const auto track = encipheredTrack(k, k.grandom_pboc, k.cardinfo[tag::kTrack2].value());
    const auto pin = encipheredPin(k);
    if (!track || !pin) return {kTerminalError};
    if (const Status status = trade_record(k, reference)) return {status};
    return {kOk, concat(encodeTlv(tag::kPanSequence, k.cardinfo[tag::kPanSequence].value()), *track, *pin)};
}

Status online_deal(Kernel& k) {
    Transaction& t = k.sys_val;
    Status status = pboc_online_deal(k);
    if (status == kOk && !t.scripts.empty()) status = emv_script_process(k, tag::kScriptAfter);
    if (k.kind != TransactionKind::Load && k.kind != TransactionKind::Debit) return status;

    const Status saved = t.approvedButDeclined ? saveRecord(k, TradeRecord::kReversalDue, TradeRecord::kCardDeclined)
                                               : saveRecord(k, TradeRecord::kCompleted, TradeRecord::kNoFlag);
    return status != kOk ? status : saved;
}

TradeReply trade_online_back(Kernel& k) {
    const Status status = online_deal(k);
    k.val_system_info.tradeStep = TradeStep::Completed;
    return {status, concat(kCompleted, feedbackObjects(k))};
}

}  // namespace

TradeReply pboc_trade_accredit(ByteView amount, ByteView dateAndTime) {
    Kernel& k = kernel();
    // Refused before anything is written, since the pending payment may still get its host answer.
    if (k.kind != TransactionKind::Reversal && k.store.read_reversal()) return {kReversalPending};
    k.reversal_info = {.amount = resized(amount, TradeRecord::kAmountBytes),
                       .dateAndTime = resized(dateAndTime, TradeRecord::kDateAndTimeBytes)};
    const ByteView when = k.reversal_info.dateAndTime;
    k.terminfo[tag::kAmount].set(k.reversal_info.amount);
    k.terminfo[tag::kDate].set(when.first(3));
    k.terminfo[tag::kTime].set(when.last(3));
    return trade_iccard_operation(k);
}

TradeReply pboc_trade_getpin(ByteView reference) {
    if (const Status status = checkAuthorised(kernel())) return {status};
    return trade_track2_pin(kernel(), reference);
}

Status pboc_trade_serialnum(ByteView reference) {
    if (const Status status = checkAuthorised(kernel())) return status;
    return trade_record(kernel(), reference);
}

TradeReply pboc_trade_back(ByteView issuerData) {
    Kernel& k = kernel();
    if (!hasReached(k, TradeStep::Recorded)) return {kOutOfSequence};
    k.terminfo[tag::kResponseCode].write(kNoIssuerAnswer);
    return online_savedata(k, issuerData) ? trade_online_back(k) : TradeReply{kBadHostAnswer};
}

}  // namespace vantelo::businesslib::pboc
