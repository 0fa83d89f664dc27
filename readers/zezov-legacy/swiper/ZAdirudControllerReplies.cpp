/*
 * Turns a frame from the reader into callbacks for the delegate. DecodeCommandData picks a handler
 * by the frame's command id; the handler checks the payload and then reports a result or an error,
 * or moves the command on with a new timer. What an answer means often depends on the command in
 * flight, so the handlers share temp_ and ask it through isSent. A swipe may grow into a PIN
 * entry: deliverCardData then keeps the card in temp_, and onPinKey or onPinBlock hands it over
 * later. A reset empties temp_, so anything still needed must be read before it.
 */
#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "readers/zezov-legacy/swiper/SwiperCardData.h"
#include "readers/zezov-legacy/swiper/SwiperLog.h"
#include "readers/zezov-legacy/swiper/ZAdirudController.h"
#include "readers/zezov-transport/FrameFields.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"

namespace vantelo::zezov {
namespace {

using enum SwiperCmd;

constexpr std::uint8_t kAccepted = 1;
constexpr int kShortKsnDigits = 16;
constexpr Duration kPinEntryWait = 40500ms;
constexpr Duration kSwipeWithAmountWait = 30500ms;
constexpr Duration kPinBlockWait = 2s;

// A tone's value is above 255, so a tone command matches no id here.
bool isReplyTo(SwiperCmd cmd, std::uint8_t id) {
    return ZAdirud_FormatProtocol::command(cmd).value == id;
}

// The validator hands on only the payload, but FF in place of the length means that it begins with flags.
bool isExtendedFrame() {
    // Looks at the raw frame that the shared transport holds, so the answer is right only while
    // that is still the frame being decoded.
    return byteAt(GA_GenericAudioController::sharedController().receivedAudioData(), 1) == 0xFF;
}

// Asks for no more than is left, so a short field comes back short instead of running past the
// end. A caller that needs the full length must compare the size itself.
ByteView takeUpTo(ByteReader& in, std::size_t count) {
    return in.take(std::min(count, in.remaining()));
}

// Nothing when an entry's header is cut off.
std::optional<QVariantMap> parseEncryptionResult(ByteView payload) {
    static const QMap<int, QString> kKeys = {{2, "randomNumber"}, {6, "encData"}, {7, "mac"}};
    QVariantMap result;
    for (ByteReader in(payload); !in.atEnd();) {
        const std::uint8_t tag = in.u8(), first = in.u8();
        // A first byte of 0x81 or 0x82 says that the length follows in one or two bytes; any other
        // value is the length itself. So 10 means 16 bytes, 81 90 means 144, and 82 00 01 means
        // 256, the low byte coming first.
        const std::size_t length = first == 0x81 ? in.u8() : first == 0x82 ? in.u16LowFirst() : first;
        if (!in.ok()) return std::nullopt;
        // A value shorter than its announced length is logged and left out. It has used up the
        // rest of the payload, so the loop ends there and the entries before it are kept.
        if (const ByteView value = takeUpTo(in, length); value.size() == length)
            result[kKeys.value(tag, "")] = hexText(value);
        else
            qCDebug(swiperLog, "ZAdirudLog_22_WLEN_%02X", tag);
    }
    return result;
}

std::optional<QVariantMap> parsePinBlock(ByteView payload, bool isExtended, HexCase randomLetters) {
    // The short form is 10 bytes of KSN and 8 of epb; the long form adds 8 of random number and 1
    // of PIN length.
    constexpr std::size_t kShortForm = 18, kLongForm = 27;
    ByteReader in(payload);
    ByteView ksn, epb, randomNumber, workingKey, pinLength;
    // The flags say which fields follow, and the fields come in the order of these tests, so the
    // tests must keep their order. Flags of C0, for example, announce a counted KSN and then 8
    // bytes of epb, and nothing else.
    if (isExtended) {
        const std::uint8_t flags = in.u8();
        if (flags & 0x80) ksn = in.take(in.u8());
        if (flags & 0x40) epb = in.take(8);
        if (flags & 0x20) {
            const std::uint8_t type = in.u8();
            const ByteView value = in.take(in.u8());
            // A value of another type is dropped, but it has been read by now, so that the PIN
            // length after it is found in the right place.
            if (type <= 1) (type == 0 ? randomNumber : workingKey) = value;
        }
        if (flags & 0x10) pinLength = in.take(1);
    } else if (payload.size() == kShortForm || payload.size() == kLongForm) {
        ksn = in.take(10);
        epb = in.take(8);
        // After the short form's 18 bytes nothing is left, so this and the PIN length stay empty
        // and their keys are left out below.
        randomNumber = takeUpTo(in, 8);
        pinLength = in.rest();
    } else if (!payload.empty()) {
        // Refused rather than taken as empty: the card would go on with a PIN block that the reader never gave.
        return std::nullopt;
    }
    // These two keys are set even when their values are empty, as they are for an empty payload
    // without flags. The others appear only if the reader sent them.
    QVariantMap pin{{"ksnForEPB", hexText(ksn, HexCase::Lower)}, {"epb", hexText(epb, HexCase::Lower)}};
    if (!randomNumber.empty()) pin["randomNumber"] = hexText(randomNumber, randomLetters);
    if (!workingKey.empty()) pin["encWorkingKeyForEPB"] = hexText(workingKey, HexCase::Lower);
    if (!pinLength.empty()) pin["pinLength"] = int{pinLength.front()};
    // One check at the end covers the reads above: a field that ran past the payload refuses the
    // whole PIN block.
    return in.ok() ? std::optional(pin) : std::nullopt;
}

}  // namespace

void ZAdirudController::DecodeCommandData(const ReceivedFrame& frame) {
    const std::uint8_t id = frame.cCmdID;
    const QString name = ZAdirud_FormatProtocol::getCmdNameByCmdID(id);
    // Noted before any test, so an unknown id is remembered too.
    temp_.currReceivedCmdID = id;
    if (name.isEmpty()) return triggerCallback_onError({-1, "ERROR: NRC"});
    // Several commands share an id: 0x1A stands for both encryption commands and 0x22 for the
    // three generic ones. These tests therefore tell the kind of reply, not which command was
    // sent.
    if (isReplyTo(EncryptExternalData, id)) return onEncryptedData(frame.data);
    if (isReplyTo(ExchangeAPDU, id)) return deliver(&Delegate::onApduResponseReceived, hexText(frame.data));
    // A batch answer while no batch is under way is as unexpected as any other reply.
    if (isReplyTo(BatchExchangeAPDU, id) && temp_.currKeyOfSentBatch) return onBatchResponse(frame.data);
    if (isReplyTo(Generic, id)) return onGenericReply(frame.cmdSetID, frame.data);
    if (isReplyTo(GetFirmwareVersion, id)) return onFirmwareVersion(frame.data);
    if (isReplyTo(GetKsn, id)) return onKsn(frame.data);
    if (isReplyTo(GetBatteryVoltage, id)) return onBatteryVoltage(frame.data);
    if (id == kAckCommand) return onAcknowledgement(frame.data);
    if (id == kPinKeyResponse) return onPinKey(frame.data);
    if (id == kEpbResult) return onPinBlock(frame.data);
    // Card data has no id of its own to test for: the name that GetCmdSetDict builds for each
    // format id carries this prefix.
    if (name.startsWith(u"kFormatID_")) return decodeCardDataForDifferentFormatID(frame.data);
    onSwipeErrorOrUnexpectedReply(id);
}

void ZAdirudController::rejectReply(const char* logText) {
    qCDebug(swiperLog, "%s", logText);
    deliver(&Delegate::onDecodeError, SwipeDecodeError::Communication);
}

void ZAdirudController::onEncryptedData(ByteView payload) {
    ByteReader in(payload);
    QVariantMap result;
    ByteView encData;
    if (isExtendedFrame()) {
        // The data is preceded by its length, and is cut to what the payload still holds.
        if (in.u8() & 0x80) encData = takeUpTo(in, in.u8());
    } else if (payload.size() == 20 || payload.size() == 24) {
        // Leaves 16 bytes for the data: a payload of 20 starts with 4 bytes of random number, one
        // of 24 with 8.
        result["randomNumber"] = hexText(in.take(payload.size() - 16));
        encData = in.rest();
    } else if (payload.size() >= 32) {
        result["ksn"] = hexText(in.take(16));
        result["encWorkingKey"] = hexText(in.take(16));
        encData = in.rest();
    } else {
        return rejectReply("ZAdirudLog_COM_8");
    }
    result["encData"] = hexText(encData);
    deliver(&Delegate::onEncryptDataCompleted, result);
}

// Files the answer under the key of the entry in flight, then sends the next entry or, when none
// is left unsent, reports all the answers together. The key must be set, which DecodeCommandData
// checks before it calls this.
void ZAdirudController::onBatchResponse(ByteView payload) {
    temp_.batchResponseResultDict[*temp_.currKeyOfSentBatch] = hexText(payload);
    if (temp_.batchDataDict.isEmpty())
        return deliver(&Delegate::onBatchApduResponseReceived, temp_.batchResponseResultDict);
    Timer_StopTimer();
    sendOneCommandFromBatch();
}

void ZAdirudController::onGenericReply(const QString& cmdSetID, ByteView payload) {
    if (cmdSetID == u"0001") {
        if (payload.empty()) return rejectReply("ZAdirudLog_COM_1");
        // Drops four hex digits, which are the first two bytes: 01 05 12 34 gives "1234". The
        // first byte then chooses the callback, and one other than 1 or 2 ends the command without
        // any.
        const QString value = hexText(payload).mid(4);
        ResetTimerAndResetTempData();
        if (payload[0] == 1) queue(&Delegate::onReturnPinPadMappingFromDiDUZ, value);
        if (payload[0] == 2) queue(&Delegate::onReturnEPBFromDiDUZ, value);
    } else if (cmdSetID == u"0002") {
        const std::optional<QVariantMap> result = parseEncryptionResult(payload);
        result ? deliver(&Delegate::onEncryptDataCompleted, *result) : rejectReply("ZAdirudLog_COM_1");
    }
}

// Ends a simple query in one of two ways: through the delegate, or for a caller in blocking mode
// by leaving the text in temp_.
void ZAdirudController::finishQuery(void (Delegate::*method)(const QString&), const QString& result) {
    if (!temp_.isBlockingCommunication) return deliver(method, result);
    // The reset has to come first, since it would wipe the result as well.
    ResetTimerAndResetTempData();
    temp_.blockMode_ResultString = result;
}

void ZAdirudController::onFirmwareVersion(ByteView payload) {
    if (payload.size() < 4) return rejectReply("ZAdirudLog_COM_2");
    // A query that only looks for a reader is answered by any version of valid length, so no
    // callback goes out.
    if (temp_.isGettingProductInfo) return ResetTimerAndResetTempData();
    const QString release = QString::asprintf("%d.%d.%d", payload[0], payload[1], payload[2]);
    // Four bytes such as 02 01 03 00 give "2.1.3". From nine bytes on, bytes 5 to 8 follow in hex
    // and byte 4 is skipped; the lengths between are too short for that and are shown whole in
    // hex.
    finishQuery(&Delegate::onGetFirmwareVersionCompleted, payload.size() == 4 ? release
                                                          : payload.size() < 9
                                                              ? hexText(payload)
                                                              : release + u'.' + hexText(payload.subspan(5, 4)));
}

void ZAdirudController::onKsn(ByteView payload) {
    const QString ksn = hexText(payload, HexCase::Lower);
    // Only a KSN of exactly 32 digits is cut, to its first 16; other lengths pass unchanged.
    const bool isCut = settings_.isClientVariant3 && ksn.size() == 2 * kShortKsnDigits;
    finishQuery(&Delegate::onGetKsnCompleted, isCut ? ksn.left(kShortKsnDigits) : ksn);
}

void ZAdirudController::onBatteryVoltage(ByteView payload) {
    if (payload.size() < 2) return rejectReply("ZAdirudLog_COM_3");
    const int millivolts = ByteReader(payload).u16();
    // The three padded digits keep the zeros after the point: 4050 gives "4.050" and 4005 gives
    // "4.005".
    finishQuery(&Delegate::onGetBatteryVoltageCompleted,
                QString::asprintf("%d.%03d", millivolts / 1000, millivolts % 1000));
}

void ZAdirudController::onAcknowledgement(ByteView payload) {
    // Any answer ends the wait for a key location's acknowledgement, or after a good one no location would go out.
    temp_.isWaitingKeyPinAck = false;
    if (payload.size() < 2) return rejectReply("ZAdirudLog_COM_1");
    // For the key commands a refusal is a result too: it is reported as false and not as an error.
    if (temp_.isSent({SetMasterKey, SetKey, GenericSetMasterKey}))
        return deliver(&Delegate::onSetMasterKeyCompleted, payload[0] == kAccepted);
    payload[0] == kAccepted ? onAccepted() : triggerCallback_onError(refusal(payload.first(2)));
}

// The reader has taken the command, so the short wait for its answer gives way to a longer one. A
// swipe or PIN entry also moves to Recording and tells the delegate what to wait for; other
// commands just get the usual swipe wait.
void ZAdirudController::onAccepted() {
    const auto record = [this](Duration wait, void (Delegate::*method)()) {
        startTimer(wait);
        state_ = State::Recording;
        queue(method);
    };
    if (temp_.isSent(PinEntryMode)) return record(kPinEntryWait, &Delegate::onWaitingForPinEntry);
    if (temp_.isSent(PadSwipeWithAmount)) return record(kSwipeWithAmountWait, &Delegate::onWaitingForCardSwipe);
    if (temp_.isSent({SwipeWithWorkingKey, SwipeWithRandomNumber, PadSwipeWithWorkingKey}))
        return record(kSwipeWait, &Delegate::onWaitingForCardSwipe);
    qCDebug(swiperLog, "ZAdirud_ACK_ELS");
    startTimer(kSwipeWait);
}

// Chooses the error by the command that was refused. It can differ from that command's silence
// entry: PadSwipeWithWorkingKey is refused as kSwipeNotStarted but times out as kKeysNotReceived.
SwiperError ZAdirudController::refusal(ByteView statusAndDetail) const {
    if (temp_.isSent(SendPINKeyLocation)) return {-1, "Ack error"};
    if (temp_.isSent(PinEntryMode)) return {-9, "ERROR_FAIL_TO_START_PIN_ENTRY"};
    if (temp_.isSent(SwipeWithWorkingKey)) return {-6, "ERROR_INVALID_WORKING_KEYS"};
    // Both bytes go into the message, so 00 05 ends it with " - 0005".
    if (temp_.isSent({EncryptExternalData, EncryptDataWithWK, GenericEncryptData}))
        return {kNotEncrypted.code, kNotEncrypted.message + " - " + hexText(statusAndDetail)};
    return temp_.isSent({ExchangeAPDU, BatchExchangeAPDU}) ? kNoApduResponse : kSwipeNotStarted;
}

void ZAdirudController::onPinKey(ByteView payload) {
    state_ = State::Recording;
    // A key that arrives outside a PIN entry is ignored without an error, though the state has
    // already changed.
    if (!temp_.isSent({PinEntryMode, PinEntryMode_Freq, SendPINKeyLocation})) return;
    if (payload.empty()) return rejectReply("ZAdirudLog_COM_4");
    const auto key = &Delegate::onPinEntryDetected;
    switch (payload[0]) {
        case 0x0B:
            return queue(key, PinKey::Backspace);
        case 0x0C:
            return deliver(key, PinKey::Cancel);
        case 0x0D:
            // After Enter the next thing due is the PIN block, so the wait shrinks to two seconds.
            startTimer(kPinBlockWait);
            return queue(key, PinKey::Enter);
        case 0x0E:
            return deliver(&Delegate::onTimeout);
        case 0x0F:
            return queue(key, PinKey::Clear);
        case 0x10:
            queue(key, PinKey::Bypass);
            // PinEntryMode has no swiped card to hand over. After a tone swipe the card is waiting
            // in temp_ and now goes out without a PIN.
            if (temp_.isSent(PinEntryMode)) return ResetTimerAndResetTempData();
            return deliver(&Delegate::onDecodeCompleted, temp_.cardDataDictForPinEntry);
        case 0x11:
            return deliver(key, PinKey::WrongLength);
        default:
            // Values from 0 to 0x0A are reported alike as Digit; which key it was is not passed
            // on.
            return payload[0] <= 0x0A ? queue(key, PinKey::Digit) : rejectReply("ZAdirudLog_COM_4");
    }
}

void ZAdirudController::onPinBlock(ByteView payload) {
    const auto pin =
        parsePinBlock(payload, isExtendedFrame(), settings_.isClientVariant3 ? HexCase::Upper : HexCase::Lower);
    if (!pin) return triggerCallback_onError({-1, "ERROR - Invalid Data 99"});
    // Copied before the first callback, so that the merge does not depend on temp_ still holding
    // the card. Where both have a key, such as randomNumber, the PIN's value replaces the card's.
    QVariantMap card = temp_.cardDataDictForPinEntry;
    card.insert(*pin);
    deliver(&Delegate::onEPBDetected);
    settings_.isClientVariant3 ? queue(&Delegate::onPinInputCompleted, *pin)
                               : queue(&Delegate::onDecodeCompleted, card);
}

void ZAdirudController::onSwipeErrorOrUnexpectedReply(std::uint8_t id) {
    // The error ids have their meaning only during a swipe; at other times they count as
    // unexpected replies.
    if (!temp_.currCmd || !temp_.currCmd->isSwipe()) return rejectReply("ZAdirudLog_ERCD_ELS");
    switch (id) {
        case kSwipeError_TimeoutError:
            return deliver(&Delegate::onTimeout);
        case kSwipeError_CommError:
            return rejectReply("ZAdirudLog_ERCD_COM");
        case kSwipeError_CrcError:
            qCDebug(swiperLog, "ZAdirudLog_ERCD_CRC");
            return deliver(&Delegate::onDecodeError, SwipeDecodeError::Crc);
        case kSwipeError_SwipeFailError:
            return deliver(&Delegate::onDecodeError, SwipeDecodeError::SwipeFailed);
        default:
            return rejectReply("ZAdirudLog_ERCD_ELS");
    }
}

void ZAdirudController::decodeCardDataForDifferentFormatID(ByteView signalResult) {
    state_ = State::Decoding;
    // Both notices are queued before decoding, so the delegate gets them ahead of the card or the
    // error.
    queue(&Delegate::onCardSwipeDetected);
    queue(&Delegate::onDecodingStart);
    const auto result = decodeSwiperCardData(signalResult, settings_, temp_.currCmd && temp_.currCmd->isPadSwipe());
    // Every failure ends the swipe, a short 0x61 message too: else the core would stay decoding for good.
    const auto* error = std::get_if<SwipeDecodeError>(&result);
    error ? deliver(&Delegate::onDecodeError, *error) : deliverCardData(std::get<SwiperCardData>(result));
}

void ZAdirudController::deliverCardData(SwiperCardData card) {
    const bool isToneSwipe = card.hasLayout && temp_.isSent(PadSwipeMode_Freq);
    // A 0x1D swipe ends with its card as well: left running, its timer would report a failure after the card.
    const bool isKeySwipe = card.hasLayout && temp_.isSent(PadSwipeWithWorkingKey);
    // The card is held back here: a tone asks the reader for the PIN, and the card goes out once a
    // PIN block or a bypass arrives. currCmd must change with it, as onPinKey accepts keys only
    // for the PIN commands.
    if (isToneSwipe && card.allowsPinEntry) {
        temp_.cardDataDictForPinEntry = card.values;
        temp_.currCmd = &ZAdirud_FormatProtocol::command(PinEntryMode_Freq);
        return play();
    }
    const QVariant track3Length = card.values.value("track3Length");
    // Keeps the type that the decoder chose, so "255" becomes "0" and 255 becomes 0. A missing
    // length reads as 0 and is left missing.
    if (settings_.isConvertTrack3_255To0 && !isToneSwipe && !isKeySwipe && track3Length.toInt() == 255)
        card.values["track3Length"] = track3Length.typeId() == QMetaType::QString ? QVariant("0") : QVariant(0);
    if (settings_.isClientVariant3 && card.hasLayout && !isKeySwipe)
        return triggerCallback_onDecodeCompleted_C3(card.values);
    deliver(&Delegate::onDecodeCompleted, card.values);
}

void ZAdirudController::triggerCallback_onDecodeCompleted_C3(const QVariantMap& cardData) {
    // Reads the values as text whatever type they were stored in; a length that is no number then
    // comes out as 0.
    const auto text = [&](const char* key) { return cardData.value(key, "").toString(); };
    deliver(&Delegate::onDecodeCompleted_C3,
            SwipedCard{text("formatID"), text("ksn").left(kShortKsnDigits), text("encTracks"),
                       text("track1Length").toInt(), text("track2Length").toInt(), text("track3Length").toInt(),
                       text("randomNumber"), text("maskedPAN"), text("expiryDate"), text("cardHolderName")});
}

}  // namespace vantelo::zezov
