#include "sdk/BusinessLib/Server/ServerFrame.h"

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Checksums.h"

namespace vantelo::businesslib {
namespace {

constexpr std::string_view kMagic = "MPOS";
constexpr std::size_t kMaxFrameSize = 0xFFFF;

}  // namespace

std::optional<Bytes> businesslib_sendto_server(ServerCommand command, std::string_view payload) {
    if (payload.size() > kMaxFrameSize - kServerFrameOverhead) return std::nullopt;
    return concat(asBytes(kMagic), bigEndian(static_cast<std::uint16_t>(command), 2), bigEndian(payload.size(), 2),
                  asBytes(payload), businesslib_lrc(asBytes(payload)));
}

ServerReply businesslib_recvfrom_server(ByteView frame) {
    ByteReader in(frame);
    if (in.text(kMagic.size()) != kMagic) return {kBadMagic};
    const ServerReply reply{.command = ServerCommand{in.u16()}, .payload = in.text(in.u16())};
    const std::uint8_t lrc = in.u8();
    return in.ok() && lrc == businesslib_lrc(asBytes(reply.payload)) ? reply : ServerReply{kBadLrc};
}

std::optional<std::size_t> serverFrameSize(ByteView stream) {
    ByteReader in(stream);
    if (in.text(kMagic.size()) != kMagic && in.ok()) return stream.size();
    in.skip(sizeof(ServerCommand));
    const std::size_t payloadSize = in.u16();
    return in.ok() ? std::optional(payloadSize + kServerFrameOverhead) : std::nullopt;
}

}  // namespace vantelo::businesslib
