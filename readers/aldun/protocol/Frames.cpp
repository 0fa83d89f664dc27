#include "readers/aldun/protocol/Frames.h"

#include "platform/core/Random.h"
#include "readers/aldun/protocol/Des.h"
#include "readers/aldun/protocol/Hex.h"
#include "readers/aldun/protocol/TribleDes.h"

namespace vantelo::aldun {
namespace {

constexpr std::size_t kMacSize = 4;
constexpr std::size_t kMacRandomSize = 4;
constexpr std::size_t kMaxCommand = 1015;
constexpr std::size_t kMaxAudioMacData = 2000;

}  // namespace

Bytes commandFrame(ByteView data) {
    Bytes frame = concat(kCommandMark, bigEndian(data.size(), 2), data);
    frame.push_back(xorOf(frame));
    return frame;
}

std::optional<std::size_t> announcedSize(ByteView start) {
    if (start.size() < kFrameHeader) return std::nullopt;
    return (start[1] << 8 | start[2]) + kFrameOverhead;
}

std::optional<ByteView> leadingReply(ByteView start) {
    const auto size = announcedSize(start);
    if (!size || *size > start.size() || start[0] != kReplyMark || xorOf(start.first(*size)) != 0) return std::nullopt;
    return start.first(*size);
}

Bytes xorFold(ByteView data) {
    Bytes fold(kDesBlock);
    for (std::size_t i = 0; i < data.size(); ++i) fold[i % kDesBlock] ^= data[i];
    return fold;
}

std::optional<std::string> appendCommandMac(std::string_view commandText, ByteView masterKey) {
    if (commandText.size() > 2 * kMaxCommand) return std::nullopt;
    Bytes random(kMacRandomSize);
    for (std::uint8_t& byte : random) {
        const std::optional<std::uint32_t> drawn = Random::below(0xFF);  // Never FF itself.
        if (!drawn) return std::nullopt;
        byte = static_cast<std::uint8_t>(*drawn);
    }

    std::string workKey = TribleDes::lisan("ff00" + bytesToHex(random) + "aa55", bytesToHex(masterKey));
    const std::string enciphered = TribleDes::encData(bytesToHex(xorFold(hexToBytes(commandText))), workKey);
    wipe(workKey);
    if (enciphered.empty()) return std::nullopt;
    return std::string(commandText) + enciphered.substr(0, 2 * kMacSize) + bytesToHex(random);
}

std::optional<Bytes> audioFrameMac(ByteView data, ByteView key) {
    if (data.size() > kMaxAudioMacData) return std::nullopt;
    std::optional<Bytes> mac = desEncrypt(xorFold(data), key);
    if (mac) mac->resize(kMacSize);
    return mac;
}

}  // namespace vantelo::aldun
