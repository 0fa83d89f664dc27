#include "readers/zezov-transport/GA_CommandFormatBuilder.h"

#include "platform/core/Configuration.h"
#include "platform/core/QtBytes.h"
#include "readers/zezov-transport/ByteStuffing.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/Des.h"
#include "readers/zezov-transport/FrameFields.h"

namespace vantelo::zezov {
namespace {

const auto kChannelKey = hexSetting("zezov/channelKey", 4);

constexpr std::size_t kPreamble = 16;
constexpr std::uint8_t kStartMarker = 0x01;
constexpr std::uint8_t kVolumeByte = 0x10;

// Callback code, output and input Hz, volume; hide the pop-up, history, audio, Bluetooth classic and LE.
constexpr std::pair<int, ClientSettings> kClientDefaults[] = {
    {kSwiperClient, {4, 4000, 2000, 0.85F, true, false, true, false, false}},
    {kC03Client, {3, 11025, 7350, 1.0, true, false, true, false, false}},
    {kC01Client, {1, 3100, 2000, 0.8F, true, false, true, false, false}},
    {kLegacyClient, {3, 3000, 4000, 0.85F, true, true, true, false, false}},
    {kC06Client, {6, 3150, 2000, 0.85F, true, true, true, true, false}},
    {kC07Client, {4, 4000, 2000, 0.85F, true, false, true, false, false}},
    {kStuffedC05Client, {3, 11025, 7350, 0.85F, true, true, true, true, true}},
    {kC08AudioClient, {4, 4009, 2000, 0.85F, true, false, true, false, false}},
    {kSecondC07Client, {4, 4000, 2000, 0.85F, true, false, true, false, false}},
    {kC09Client, {5, 3000, 4000, 1.0, false, true, false, false, true}},
    {kC08PacketClient, {4, 4009, 2000, 0.85F, true, false, false, false, true}},
    {kC10Client, {4, 4009, 2000, 0.85F, true, false, false, false, true}},
    {kIntegratedClient, {3, 11025, 7350, 0.85F, true, false, true, true, true}},
};

std::optional<Bytes> lengthField(std::size_t length, std::size_t width) {
    return length >> 8 * width ? std::nullopt : std::optional(bigEndian(length, width));
}

QString plain(ByteView bytes) {
    return bytes.empty() ? QString() : u' ' + hexText(bytes);
}

QString grouped(ByteView bytes) {
    return bytes.empty() ? QString() : " (" + hexText(bytes) + u')';
}

QString labelled(ByteView bytes, const char* label) {
    return bytes.empty() ? QString() : plain(bytes) + label;
}

Bytes apiFrame(const ChannelRequest& request) {
    const auto length = lengthField(request.apiCommandData.size(), 2);
    if (!request.apiCommandID || !length) return {};
    return withCrc8(
        concat(bigEndian(*request.apiCommandID, 2), request.cCommandStatus, *length, request.apiCommandData));
}

bool isBlock(const ChannelRequest& request) {
    return request.maxBlockIndex > 0 && !request.apiCommandData.empty();
}

QString describePayload(const ChannelRequest& request, ByteView payload) {
    if (isBlock(request)) return plain(payload) + QString("(block %1)").arg(request.currentBlockIndex);
    if (payload.empty()) return {};
    return labelled(payload.first(2), "(CmdID)") + labelled(payload.subspan(2, 1), "(Status)") +
           labelled(payload.subspan(3, 2), "(Length)") + labelled(request.apiCommandData, "(Data)") +
           labelled(payload.last(1), "(CRC)");
}

QString describeChannelFrame(const ChannelRequest& request, ByteView header, ByteView payload, ByteView crc) {
    const char* acknowledgement = request.intChannelStatus == 0 ? "Ch.ACK" : "Ch.NAck";
    const char* kind = isBlock(request) ? "BLOCK" : payload.empty() ? acknowledgement : "SINGLE_CMD";
    QString text = describePayload(request, payload);
    if (payload.empty() || request.isLogChannelCommand) {
        const bool isAudio = request.isAudioCommand;
        text = (isAudio ? " [01] 10(Vol)" : "") + labelled(header.first(2), "(Header)") +
               labelled(header.last(2), "(Length)") + text + labelled(crc, "(CRC)") + (isAudio ? " 00" : "") +
               QString(" (Ch.Status: %1)").arg(request.intChannelStatus);
    }
    return QString("Sent %1 >>>:%2 [BlockIdx %3/%4]")
        .arg(kind, text)
        .arg(request.currentBlockIndex)
        .arg(request.maxBlockIndex);
}

}  // namespace

// The fields of a one-byte-command frame in their order. The CRC covers command, sequence, length and data.
struct GA_CommandFormatBuilder::Layout {
    std::size_t preamble = 0;
    Bytes marker{kStartMarker};
    Bytes command;
    Bytes sequence;
    // Nothing when the data is too long for it.
    std::optional<Bytes> length = Bytes();
    ByteView data;
    bool hasCrc = true;
    Bytes trailer{0x00};
};

void GA_CommandFormatBuilder::setDefaultSettingByClientCode() {
    for (const auto& [code, settings] : kClientDefaults)
        if (code == clientCode) static_cast<ClientSettings&>(*this) = settings;
}

Bytes GA_CommandFormatBuilder::getWholeCommandData(std::uint8_t command, bool isResend, ByteView dataOut,
                                                   bool isRequirePreambleAndDummy, int commandFormat) {
    switch (clientCode) {
        case kSwiperClient:
            if (commandFormat < 1 || commandFormat > 4) return getWholeCommandData_C04(command, dataOut);
            return getWholeCommandData_ZAdirudGenericCommand(commandFormat, dataOut);
        case kC03Client:
        case kNoClient:
            return getWholeCommandData_C03(command, dataOut);
        case kC01Client:
            return getWholeCommandData_C01(dataOut);
        case kLegacyClient:
            if (commandFormat == 1) return getWholeCommandData_C04(command, dataOut);
            return getWholeCommandData_C05(command, isResend, dataOut, true, commandFormat);
        case kC06Client:
            return getWholeCommandData_C06(command, isResend, dataOut);
        case kC07Client:
        case kSecondC07Client:
            return getWholeCommandData_C07(command, isResend, dataOut);
        case kStuffedC05Client:
            return getWholeCommandData_C05(command, isResend, dataOut, isRequirePreambleAndDummy, commandFormat);
        case kC08AudioClient:
        case kC08PacketClient:
            return getWholeCommandData_C08(command, dataOut, clientCode == kC08AudioClient);
        case kC09Client:
            return getWholeCommandData_C09(dataOut);
        case kC10Client:
            return getWholeCommandData_C10(command, dataOut);
        case kIntegratedClient:
            if (command != kInitCommand) return {};
            return getWholeCommandData_C05(command, isResend, dataOut, isRequirePreambleAndDummy, kStartUpFormat);
        default:
            return {};
    }
}

Bytes GA_CommandFormatBuilder::getChannelData_C11(const ChannelRequest& request) {
    const Bytes frame = apiFrame(request);
    return request.isRequireChannelEncryption ? GA_TripleDES_SC::encrypt_CBC(frame, kChannelKey()) : frame;
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_C11(const ChannelRequest& request) {
    if (request.apiCommandID == kInitCommand)
        return getWholeCommandData_C05(kInitCommand, request.isResend, request.apiCommandData, true, kStartUpFormat);

    const Bytes payload = isBlock(request) ? request.apiCommandData : apiFrame(request);
    const auto length = lengthField(payload.size(), 2);
    const bool fitsNibbles = ((request.maxBlockIndex | request.currentBlockIndex) & ~0x0F) == 0;
    if (!length || !fitsNibbles || (request.apiCommandID && payload.empty())) return {};

    const int flags = (request.isRequireChannelEncryption ? 0x80 : 0) | (request.isResend ? 0x40 : 0);
    const Bytes header =
        concat(flags | request.intChannelStatus, request.maxBlockIndex << 4 | request.currentBlockIndex, *length);
    const Bytes channelPart = withCrc8(concat(Bytes(request.isAudioCommand, kVolumeByte), header, payload));
    Bytes frame = request.isAudioCommand ? concat(Bytes(kPreamble), kStartMarker, channelPart, 0x00) : channelPart;
    Debug_SendHexString = describeChannelFrame(request, header, payload, ByteView(channelPart).last(1));
    updataSignalPlayingTime(frame.size());
    return frame;
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_C01(ByteView data) {
    const Bytes body = withCrc8(concat(0x00, data));
    const Bytes stuffed = kC01Stuffing.frame(body);
    Bytes frame = assemble({.preamble = kPreamble, .data = stuffed, .hasCrc = false, .trailer = Bytes(5)});
    Debug_SendHexString.prepend(QString("[EscChar: %1]: ").arg(stuffed.size() - body.size() - 2));
    return frame;
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_C03(std::uint8_t command, ByteView data) {
    auto length = lengthField(data.size(), 2);
    if (length) std::ranges::reverse(*length);
    return assemble({.preamble = 1, .command = {command}, .length = length, .data = data, .trailer = Bytes(2)});
}

// The length byte is the count's low byte, also for more than 255 bytes of data.
Bytes GA_CommandFormatBuilder::getWholeCommandData_C04(std::uint8_t command, ByteView data) {
    const bool hasOwnLength = command == 0x1B || command == 0x21;
    const Bytes length{static_cast<std::uint8_t>(hasOwnLength ? 0xFF : data.size())};
    return assemble({.preamble = 80, .command = {command}, .length = length, .data = data});
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_C05(std::uint8_t command, bool isResend, ByteView data,
                                                       bool isPadded, int commandFormat) {
    if (command == kBluetoothStartUpCommand) return getWholeCommandData_C09(data);
    Layout layout{.preamble = isPadded ? kPreamble : 0,
                  .marker = Bytes(isPadded, kStartMarker),
                  .command = {command},
                  .data = data,
                  .trailer = Bytes(isPadded)};
    if (command != kAckCommand) {
        layout.sequence = concat((commandFormat == kStartUpFormat ? 0x80 : 0x00) | isResend);
        layout.length = lengthField(data.size(), 2);
    }
    return assemble(layout);
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_C06(std::uint8_t command, bool isResend, ByteView data) {
    Layout layout{.preamble = 8, .marker = {kStartMarker, 0x02}, .data = data, .trailer = {0x03, 0x00}};
    if (command == kAckCommand) {
        if (data.size() < 2) return {};
        layout.data = data.first(2);
    } else {
        layout.command = {command};
        layout.sequence = {isResend};
        layout.length = lengthField(data.size(), 2);
    }
    return assemble(layout);
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_C07(std::uint8_t command, bool isResend, ByteView data) {
    constexpr std::uint8_t kChipCommands[] = {0x08, 0x26, 0x28, 0x78, 0x7A};
    if (command == kGenericCommand) return getWholeCommandData_ZAdirudGenericCommand(0x0000, data);
    if (std::ranges::count(kChipCommands, command)) return getWholeCommandData_C05(command, isResend, data, true, 0);
    return getWholeCommandData_C04(command, data);
}

// More data than its length field counts gives no frame, since its reader would take the frame apart wrongly.
Bytes GA_CommandFormatBuilder::getWholeCommandData_C08(std::uint8_t command, ByteView data, bool isPadded) {
    const bool isLong = hasLongC08Length(subProtocolVersion, command);
    return assemble({.preamble = isPadded ? kPreamble : 0,
                     .command = {command},
                     .sequence = Bytes(isLong),
                     .length = lengthField(data.size(), isLong ? 2 : 1),
                     .data = data,
                     .trailer = Bytes(isPadded)});
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_C09(ByteView data) {
    Debug_SendHexString = hexText(data);
    return toBytes(data);
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_C10(std::uint8_t command, ByteView data) {
    return assemble({.marker = {0x00},
                     .command = {command},
                     .length = lengthField(data.size(), 2),
                     .data = data,
                     .hasCrc = false,
                     .trailer = {}});
}

Bytes GA_CommandFormatBuilder::getWholeCommandData_ZAdirudGenericCommand(std::uint16_t cmdSetID, ByteView data) {
    const Bytes body = concat(bigEndian(cmdSetID, 2), data);
    return assemble({.preamble = kPreamble,
                     .command = {kGenericCommand},
                     .sequence = {0xFF, 0x00, 0x00},
                     .length = lengthField(body.size(), 2),
                     .data = body});
}

Bytes GA_CommandFormatBuilder::assemble(const Layout& layout) {
    if (!layout.length) return {};
    const Bytes body = concat(layout.command, layout.sequence, *layout.length, layout.data);
    const Bytes crc(layout.hasCrc, ComputeCrc8(body));
    Bytes frame = concat(Bytes(layout.preamble), layout.marker, body, crc, layout.trailer);
    Debug_SendHexString = plain(layout.marker) + grouped(layout.command) + plain(layout.sequence) +
                          grouped(*layout.length) + grouped(layout.data) + grouped(crc) + plain(layout.trailer);
    updataSignalPlayingTime(frame.size());
    return frame;
}

void GA_CommandFormatBuilder::updataSignalPlayingTime(std::size_t byteCount) {
    signalPlayingTime = outputFrequency > 0 ? byteCount * 8 / outputFrequency : 0;
}

}  // namespace vantelo::zezov
