#include "readers/zezov-transport/GA_ValidateSignalResult.h"

#include "platform/core/QtBytes.h"
#include "readers/zezov-transport/ByteStuffing.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

using enum ValidationState;

constexpr Duration kCollectionPause = 250ms;
// What a C06 frame begins with.
constexpr std::uint8_t kStartOfText = 0x02;

ValidationState refuse(ValidationState state, const char* logText) {
    qCDebug(transportLog, "%s", logText);
    return state;
}

DataRange dataRangeOfC03(ByteView frame) {
    return {3, std::size_t{byteAt(frame, 2)} << 8 | byteAt(frame, 1)};
}

// The size of the sound C06 frame that begins these bytes, with the byte that ends it; nothing if none does.
std::optional<std::size_t> soundC06FrameSize(ByteView bytes) {
    if (bytes.size() <= 4 || bytes[0] != kStartOfText) return std::nullopt;
    const ByteView body = bytes.subspan(1);
    const DataRange data = body[0] % 2 == 1 ? dataRangeAfterWord(body) : DataRange{1, 1};
    if (data.frameSize() >= body.size() || !endsWithCrc8(body.first(data.frameSize()))) return std::nullopt;
    return data.frameSize() + 2;
}

bool isOldFirmwareReply(ByteView bytes) {
    const std::size_t word = wordAt(bytes, 0);
    return bytes[0] == 0x4E || bytes[0] == 0x51 || word == 0xAAF1 || word == 0xAA51 || word == 0xF150;
}

}  // namespace

struct GA_ValidateSignalResult::LogTexts {
    const char* lengthError;
    const char* crcError;
};

GA_ValidateSignalResult::GA_ValidateSignalResult(std::function<void(ValidationState)> onValidateFinished)
    : onValidateFinished_(std::move(onValidateFinished)) {}

// Unlike the shared conversion, which reads an odd text as if it began with a 0.
Bytes GA_ValidateSignalResult::hexStringToBytes(const QString& hex) {
    return zezov::hexStringToBytes(hex.first(hex.size() / 2 * 2));
}

void GA_ValidateSignalResult::reset() {
    cmdSetDict.clear();
    frame = {};
    channelResult = {};
    Debug_ReceivedHexString = "";
    tempBTv2Data_.clear();
    collectionTimer_.cancel();
}

void GA_ValidateSignalResult::validateSignalResult(int clientCode, ByteView byteResult, int subProtocol,
                                                   bool isBTv2Data) {
    if (byteResult.empty() || clientCode < 0 || clientCode == kNoClient || clientCode > kIntegratedClient) return;
    frame.data.clear();
    frame.cmdSetID.clear();
    if (clientCode != kIntegratedClient) frame.cCmdID = byteResult[0];
    Debug_ReceivedHexString = QString("[Length: %1]:%2").arg(byteResult.size()).arg(hexText(byteResult));
    if (const Verdict verdict = validate(clientCode, byteResult, subProtocol, isBTv2Data))
        onValidateFinished_(*verdict);
}

auto GA_ValidateSignalResult::validate(int clientCode, ByteView bytes, int subProtocol, bool isBTv2Data) -> Verdict {
    switch (clientCode) {
        case kSwiperClient:
            return validateSignalResult_C04(bytes);
        case kC03Client:
            return validateSignalResult_C03(bytes);
        case kC01Client:
            return validateSignalResult_C01(bytes);
        case kLegacyClient:
        case kStuffedC05Client:
            return validateSignalResult_C05(bytes);
        case kC06Client:
            return validateSignalResult_C06(bytes, isBTv2Data);
        case kC07Client:
        case kSecondC07Client:
            return validateSignalResult_C07(bytes);
        case kC08AudioClient:
        case kC08PacketClient:
            return validateSignalResult_C08(bytes, subProtocol);
        case kC09Client:  // C09 and C10 have nothing to check.
            return accept(bytes);
        case kC10Client:
            frame.cCmdID = byteAt(bytes, 1);
            return bytes.size() < 2 ? LengthError : accept(bytes);
        default:
            return validateSignalResult_C11(bytes);
    }
}

ValidationState GA_ValidateSignalResult::accept(ByteView data) {
    frame.data = toBytes(data);
    return Valid;
}

// The common case: a CRC over everything before it follows the data, and later bytes are ignored.
ValidationState GA_ValidateSignalResult::acceptIfSound(ByteView bytes, DataRange data, LogTexts log) {
    if (data.frameSize() > bytes.size()) return refuse(LengthError, log.lengthError);
    if (!endsWithCrc8(bytes.first(data.frameSize()))) return refuse(CrcError, log.crcError);
    return accept(bytes.subspan(data.start, data.length));
}

auto GA_ValidateSignalResult::validateSignalResult_C01(ByteView escaped) -> Verdict {
    const Bytes bytes = kC01Stuffing.unescape(escaped);
    frame.cCmdID = byteAt(bytes, 1);
    if (bytes[0] != kC01Stuffing.start || bytes.size() < 4) return InvalidFrame;
    const std::size_t end = dataRangeAfterWord(bytes).frameSize();
    if (end >= bytes.size()) return LengthError;
    if (bytes[end] != kC01Stuffing.end) return InvalidFrame;
    const ByteView body = ByteView(bytes).subspan(1, end - 1);
    return endsWithCrc8(body) ? accept(body.first(body.size() - 1)) : CrcError;
}

auto GA_ValidateSignalResult::validateSignalResult_C03(ByteView bytes) -> Verdict {
    constexpr std::uint8_t kEmptyReply = 0x17, kEnvelope = 0x20;
    if (bytes[0] == kEmptyReply) return Valid;
    if (bytes[0] == kAckCommand)
        return acceptIfSound(bytes, {2, byteAt(bytes, 1)}, {"GALog_DLNM_C03_1", "GALog_CHS_C03_2"});
    if (bytes[0] != kEnvelope)
        return acceptIfSound(bytes, dataRangeOfC03(bytes), {"GALog_DLNM_C03_9", "GALog_CHS_C03_9"});

    const ValidationState outer = acceptIfSound(bytes, dataRangeOfC03(bytes), {"GALog_DLNM_C03_2", "GALog_CHS_C03_2"});
    if (outer != Valid) return outer;
    const Bytes inner = std::exchange(frame.data, {});
    if (inner.empty()) return refuse(LengthError, "GALog_DLNM_C03_2");
    if (!endsWithSpecialCheckByte(inner)) return refuse(CrcError, "GALog_CHS_CGC_3");
    frame.cCmdID = inner[0];
    return acceptIfSound(inner, dataRangeOfC03(inner), {"GALog_DLNM_C03_2", "GALog_CHS_C03_3"});
}

auto GA_ValidateSignalResult::validateSignalResult_C04(ByteView bytes) -> Verdict {
    if (bytes[0] == kGenericCommand) return validateSignalResult_ZAdirudGenericCommand(bytes);
    for (const QString& name : cmdSetDict.keys(bytes[0]))
        if (name.contains(u"kFormatID_") || name.contains(u"kSwipeError_")) return accept(bytes);
    const bool isExtended = (bytes[0] == 0x99 || bytes[0] == 0x1A) && byteAt(bytes, 1) == 0xFF;
    const std::size_t start = isExtended ? 3 : 2;
    return acceptIfSound(bytes, {start, byteAt(bytes, start - 1)}, {"GALog_DLNM_C04_3", "GALog_CHS_C04_2"});
}

auto GA_ValidateSignalResult::validateSignalResult_C05(ByteView bytes) -> Verdict {
    constexpr std::uint8_t kStartUpReply = 0x66;
    if (bytes[0] == kStartUpReply) return accept(bytes);
    if (bytes[0] == kAckCommand) return acceptIfSound(bytes, {1, 2}, {"GALog_DLNM_C05_1", "GALog_CHS_C05"});
    if (bytes.size() >= 2) frame.cResendByte = bytes[1];
    const ValidationState state =
        acceptIfSound(bytes, dataRangeAfterWord(bytes), {"GALog_DLNM_C05_2", "GALog_CHS_C05"});
    const bool hasCheckByte = bytes[0] == 0x27 || bytes[0] == 0x43;
    if (state != Valid || !hasCheckByte || frame.data.empty()) return state;

    const Bytes data = std::exchange(frame.data, {});
    if (data.size() > 1 && !endsWithSpecialCheckByte(data)) return refuse(LengthError, "GALog_CHS_CGC_5");
    return accept(ByteView(data).first(data.size() - 1));
}

auto GA_ValidateSignalResult::validateSignalResult_C05_WithoutSpecialChecking(ByteView bytes) -> Verdict {
    return acceptIfSound(bytes, dataRangeAfterWord(bytes), {"GALog_DLNM_C05_2_Sp", "GALog_CHS_C05_2_Sp"});
}

auto GA_ValidateSignalResult::validateSignalResult_C06(ByteView bytes, bool mayBeFragment) -> Verdict {
    frame.cCmdID = byteAt(bytes, 1);
    if (bytes.size() >= 2 && wordAt(bytes, 0) == 0x0000) return std::nullopt;
    if (bytes[0] != kStartOfText || bytes.size() <= 4) return collectOrReject(bytes, mayBeFragment);

    // Odd ids are replies, even ones acknowledgements with one byte of data.
    const ByteView body = bytes.subspan(1);
    const bool isReply = frame.cCmdID % 2 == 1;
    const DataRange data = isReply ? dataRangeAfterWord(body) : DataRange{1, 1};
    if (isReply && data.frameSize() >= body.size()) return collectOrReject(bytes, mayBeFragment);
    return acceptIfSound(body, data, {"GALog_DLNM_C06", "GALog_CHS_C06"});
}

auto GA_ValidateSignalResult::collectOrReject(ByteView bytes, bool mayBeFragment) -> Verdict {
    if (!mayBeFragment) {
        tempBTv2Data_.clear();
        return refuse(InvalidFrame, "GALog_DLNM_C06");
    }
    append(tempBTv2Data_, bytes);
    collectionTimer_ = RunLoop::current().after(*this, kCollectionPause, [this] { finalValidateBTv2Data(); });
    return std::nullopt;
}

// A fragment whose length was damaged, or that begins no frame, must not take the frames collected behind it down:
// every sound frame in the collection is validated, and only a collection that holds none is refused.
void GA_ValidateSignalResult::finalValidateBTv2Data() {
    const Bytes collected = std::exchange(tempBTv2Data_, {});
    bool foundFrame = false;
    for (std::size_t at = 0; at < collected.size(); ++at) {
        const ByteView rest = ByteView(collected).subspan(at);
        const std::optional<std::size_t> size = soundC06FrameSize(rest);
        if (!size) continue;
        validateSignalResult(kC06Client, rest.first(*size));
        foundFrame = true;
        at += *size - 1;
    }
    if (!foundFrame) validateSignalResult(kC06Client, collected);
}

auto GA_ValidateSignalResult::validateSignalResult_C07(ByteView bytes) -> Verdict {
    if (bytes[0] == kAckCommand) return acceptIfSound(bytes, {2, 2}, {"GALog_DLNM_C07_1", "GALog_CHS_7"});
    if (bytes[0] == kGenericCommand || bytes[0] == 0x00 || bytes[0] == 0x23) return validateSignalResult_C04(bytes);
    return validateSignalResult_C05_WithoutSpecialChecking(bytes);
}

auto GA_ValidateSignalResult::validateSignalResult_C08(ByteView bytes, int subProtocol) -> Verdict {
    if (bytes[0] == kC08DataPacket || bytes[0] == kAckCommand) {
        if (bytes.size() < 3) return refuse(LengthError, "GALog_DLNM_C08_3");
        if (sumOf(bytes) != 0) return refuse(CrcError, "GALog_CHS_C08_3");
        bytes = bytes.subspan(2, bytes.size() - 3);
        if (frame.cCmdID == kAckCommand) return accept(bytes);
        frame.cCmdID = byteAt(bytes, 0);
    }
    return acceptIfSound(bytes, dataRangeOfC08(bytes, subProtocol), {"GALog_DLNM_C08_3", "GALog_CHS_C08_2"});
}

auto GA_ValidateSignalResult::validateSignalResult_C11(ByteView bytes) -> Verdict {
    using Kind = ChannelResult::Kind;
    const auto publish = [this](ChannelResult result) {
        channelResult = std::move(result);
        return Channel;
    };
    if (holdsBluetoothStartUpReply(bytes)) return publish({.kind = Kind::BluetoothStartUpResponse});
    if (isOldFirmwareReply(bytes)) return publish({.kind = Kind::OldFirmwareCommand});
    if (bytes.size() <= 4) return publish({.kind = Kind::FormatError});
    const DataRange data = dataRangeAfterWord(bytes);
    // The sender's resend timer covers a frame that was cut short.
    if (data.frameSize() > bytes.size()) return std::nullopt;
    if (!endsWithCrc8(bytes.first(data.frameSize()))) return publish({.kind = Kind::CrcError});
    return publish({.firstByte = bytes[0],
                    .isResend = (bytes[0] & 0x40) != 0,
                    .isEncrypted = (bytes[0] & 0x80) != 0,
                    .maxBlockIndex = bytes[1] >> 4,
                    .currentBlockIndex = bytes[1] & 0x0F,
                    .channelStatus = bytes[0] & 0x07,
                    .channelData = toBytes(bytes.subspan(data.start, data.length))});
}

auto GA_ValidateSignalResult::validateSignalResult_ZAdirudGenericCommand(ByteView bytes) -> Verdict {
    constexpr std::size_t kIdSize = 2;
    // The reader computes its CRC with FF as the second byte, whatever it then sends there.
    Bytes covered = toBytes(bytes);
    if (covered.size() > 1) covered[1] = 0xFF;
    const ValidationState state =
        acceptIfSound(covered, dataRangeAfterWord(bytes), {"GALog_DLNM_CGC", "GALog_CHS_CGC"});
    if (state != Valid) return state;

    const Bytes body = std::exchange(frame.data, {});
    if (body.size() <= kIdSize) return refuse(LengthError, "GALog_DLNM_CGC");
    const ByteView data = ByteView(body).subspan(kIdSize);
    if (!endsWithSpecialCheckByte(data)) return refuse(CrcError, "GALog_CHS_CGC_4");
    frame.cmdSetID = hexText(ByteView(body).first(kIdSize));
    return accept(data.first(data.size() - 1));
}

}  // namespace vantelo::zezov
