#include "sdk/BusinessLib/Pboc/Trade.h"

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/Pboc/CardOperation.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "sdk/BusinessLib/Pboc/TradeOutput.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kStepBytes = 2, kLongestBody = 512;
constexpr std::size_t kHostHeaderBytes = 6;

TradeReply hostAnswer(TradeKind kind, ByteView data) {
    ByteReader in(data);
    if (in.u8() != 0) return {kHostRefused};
    if (kind == TradeKind::PaymentWithHeader) in.skip(kHostHeaderBytes);
    return in.ok() ? pboc_trade_back(in.rest()) : TradeReply{kBadHostAnswer};
}

TradeReply paymentStep(TradeKind kind, ByteView body) {
    kernel().kind = kind == TradeKind::Load ? TransactionKind::Load : TransactionKind::Debit;
    if (startsWith(body, tradestep::kHostAnswer)) return hostAnswer(kind, body.subspan(kStepBytes));

    // What a short body leaves out counts as zeros.
    const Bytes data = concat(body.subspan(kStepBytes), Bytes(TradeRecord::kReferenceBytes));
    ByteReader in(data);
    if (startsWith(body, tradestep::kPinAndTrack)) return pboc_trade_getpin(in.take(TradeRecord::kReferenceBytes));
    if (!startsWith(body, tradestep::kAuthorise)) return {};
    const ByteView amount = in.take(TradeRecord::kAmountBytes);
    return pboc_trade_accredit(amount, in.take(TradeRecord::kDateAndTimeBytes));
}

TradeReply recordStep(ByteView body) {
    if (startsWith(body, tradestep::kReadRecord)) return pboc_operate_reversal(RecordOperation::Read);
    if (startsWith(body, tradestep::kClearRecord)) return pboc_operate_reversal(RecordOperation::ClearPending);
    if (startsWith(body, tradestep::kLastIndex)) return pboc_operate_reversal(RecordOperation::LastIndex);
    return {};
}

TradeReply runStep(TradeKind kind, ByteView body) {
    if (kind < TradeKind::Load || kind > TradeKind::ElementQuery) return {kOutOfSequence};
    if (kind == TradeKind::CashBalance) return pboc_get_ec();
    if (body.size() < kStepBytes || body.size() > kLongestBody) return {kFormatError};
    if (kind == TradeKind::Records) return recordStep(body);
    if (kind == TradeKind::ElementQuery) return pboc_get_tag(body.subspan(kStepBytes));
    return paymentStep(kind, body);
}

TradeReply readRecord(const Kernel& k, std::uint16_t slot) {
    const auto record = k.store.read(slot);
    if (!record) return {kRecordFailure};
    const auto objects = encry_track2(k, record->objects, k.pboc_rand);
    return objects ? TradeReply{kOk, concat(record->summary(), *objects)} : TradeReply{kFormatError};
}

Status clearPending(RecordStore& store, std::uint16_t slot) {
    const auto record = store.read(slot);
    if (record && !record->needsReversal()) return kNothingToReverse;
    return record && store.clearStatus(slot) ? kOk : kRecordFailure;
}

}  // namespace

TradeReply pboc_trade(TradeKind kind, ByteView body) {
    Kernel& k = kernel();
    if (k.isBusy) return {kOutOfSequence};
    k.val_system_info.isCardPresent = pboc_card_init() == 0;
    if (!k.val_system_info.isCardPresent) return {kNoCard};

    k.isBusy = true;
    TradeReply reply = runStep(kind, body);
    k.isBusy = false;

    if (pboc_iccard_close() == 0) k.val_system_info.isCardPresent = false;
    if (reply.result == kFailed) reply.result = kOk;
    return reply;
}

TradeReply pboc_get_ec() {
    Kernel& k = kernel();
    k.kind = TransactionKind::CashBalance;
    if (card_operation(k)) return {kOutOfSequence};
    return {kOk, toBytes(k.cardinfo[tag::kCashBalance].value())};
}

TradeReply pboc_get_tag(ByteView list) {
    constexpr std::size_t kLongestLengthResult = 3;
    if (kernel().ICC_TRANS_STEP != Step::Cryptogram) return {kDialogueFailed};
    const auto objects = organize_tag(kernel(), list);
    if (!objects) return {kFormatError};
    return {objects->size() <= kLongestLengthResult ? Status(objects->size()) : kOk, *objects};
}

TradeReply pboc_operate_reversal(RecordOperation operation, std::uint16_t recordNumber) {
    Kernel& k = kernel();
    const auto last = k.store.lastSlot();
    if (!last) return {kRecordFailure};
    switch (operation) {
        case RecordOperation::Read:
            return readRecord(k, recordNumber == 0 ? *last : recordNumber);
        case RecordOperation::ClearPending:
            return {clearPending(k.store, *last)};
        case RecordOperation::LastIndex:
            return {.recordIndex = *last};
    }
    return {};
}

}  // namespace vantelo::businesslib::pboc
