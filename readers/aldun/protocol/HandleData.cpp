#include "readers/aldun/protocol/HandleData.h"

#include "platform/core/ByteReader.h"
#include "readers/aldun/protocol/Frames.h"
#include "readers/aldun/protocol/Hex.h"
#include "readers/aldun/protocol/Reply.h"

namespace vantelo::aldun {

HandleData& HandleData::byte(int value) {
    parameters_.push_back(value);
    return *this;
}

HandleData& HandleData::raw(ByteView bytes) {
    append(parameters_, bytes);
    return *this;
}

HandleData& HandleData::field(ByteView bytes) {
    return require(bytes.size() <= UINT8_MAX).byte(bytes.size()).raw(bytes);
}

HandleData& HandleData::fold(ByteView data) {
    return data.empty() ? *this : raw(xorFold(data));
}

HandleData& HandleData::require(bool condition) {
    isSound_ = isSound_ && condition;
    return *this;
}

std::optional<std::string> HandleData::text() const {
    if (!isSound_ || parameters_.size() > UINT16_MAX) return std::nullopt;
    return bytesToHex(concat(std::uint8_t{0}, bigEndian(static_cast<std::uint16_t>(op_), 2), seconds_,
                             bigEndian(parameters_.size(), 2), parameters_));
}

Bytes HandleData::GetEnPinData(ByteView reply) {
    ByteReader in(reply);
    in.skip(Reply::kLengthPosition);
    return in.bytes(in.u16());
}

}  // namespace vantelo::aldun
