#pragma once

#include "platform/core/Bytes.h"

// Both links carry the same frame: a mark, the data's length in two bytes, the data, and the XOR of all that.
namespace vantelo::aldun {

inline constexpr std::uint8_t kCommandMark = 'M';
inline constexpr std::uint8_t kReplyMark = 'm';
inline constexpr std::size_t kFrameHeader = 3;
inline constexpr std::size_t kFrameOverhead = kFrameHeader + 1;

inline constexpr int kDamagedReply = -1;
inline constexpr char kChecksumErrorText[] = "数据校验失败";
inline constexpr char kLengthErrorText[] = "数据长度错误";

Bytes commandFrame(ByteView data);
// The size of the whole frame that starts with these bytes; nothing until its header is complete.
std::optional<std::size_t> announcedSize(ByteView start);
// The whole, intact reply that starts with these bytes, or nothing.
std::optional<ByteView> leadingReply(ByteView start);

// The XOR of all 8-byte blocks, the last one padded with zeros.
Bytes xorFold(ByteView data);
// The text of a Bluetooth command followed by its MAC: four enciphered bytes, then the four random bytes from which
// the reader derives the same work key. Nothing for a short key, a command of more than 1015 bytes, or without the
// system's random bytes.
std::optional<std::string> appendCommandMac(std::string_view commandText, ByteView masterKey);
// Four bytes. Nothing for a short key or more than 2000 bytes of data.
std::optional<Bytes> audioFrameMac(ByteView data, ByteView key);

}  // namespace vantelo::aldun
