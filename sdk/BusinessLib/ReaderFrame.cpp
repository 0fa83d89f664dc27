#include "sdk/BusinessLib/ReaderFrame.h"

#include <algorithm>

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Checksums.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/Response.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kCrcOffset = 2;

}  // namespace

Bytes businesslib_sendto_mpos(Command command, ByteView data) {
    const Bytes body = concat(bigEndian(static_cast<std::uint16_t>(command), 2), bigEndian(data.size(), 2), data);
    const Bytes checked = concat(bigEndian(body.size(), 2), body);
    return concat(kFrameStart, 0x00, checked, littleEndian(businesslib_crc16(checked), 2), kFrameEnd);
}

ReaderReply businesslib_recvfrom_mpos(ByteView frame) {
    ByteReader in(frame);
    const std::uint8_t start = in.u8();
    in.skip(3);
    ReaderReply reply{.command = static_cast<Command>(in.u16()), .status = in.u8()};
    const ByteView data = in.take(in.u16());
    const std::size_t dataEnd = in.position();
    const std::uint16_t crc = in.u16LowFirst();

    if (start != kFrameStart) {
        reply.check = kBadStartByte;
    } else if (!in.ok() || crc != businesslib_crc16(frame.first(dataEnd).subspan(kCrcOffset))) {
        reply.check = kBadCrc;
    } else if (in.u8() != kFrameEnd) {
        reply.check = kBadEndByte;
    } else {
        reply.check = reply.status == kReaderOk ? kFrameOk : kReaderRefused;
        reply.data = toBytes(data);
    }
    return reply;
}

std::string replyStatus(const ReaderReply& reply, std::initializer_list<std::uint8_t> passedOn) {
    if (!reply.isSound()) return "02";
    return reply.ok() || std::ranges::count(passedOn, reply.status) > 0 ? statusText(reply.status) : "01";
}

std::string statusAnswer(std::string_view status) {
    return c_json_to_string(Json::object({{"status", status}}));
}

}  // namespace vantelo::businesslib
