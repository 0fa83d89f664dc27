#pragma once

#include "platform/core/Bytes.h"
#include "readers/aldun/protocol/Op.h"

namespace vantelo::aldun {

// Lays out one command: 00, class, code, the seconds allowed to the reader, the parameters' length, the parameters.
// A number that goes into one byte keeps its low byte.
class HandleData {
public:
    static constexpr std::size_t kHeaderSize = 6;
    static constexpr std::size_t kTimeoutPosition = 3;

    HandleData(Op op, int seconds) : op_(op), seconds_(seconds) {}

    HandleData& byte(int value);
    HandleData& raw(ByteView bytes);
    // A length byte, then the bytes.
    HandleData& field(ByteView bytes);
    // The XOR fold of the data, or nothing when there are none.
    HandleData& fold(ByteView data);
    // A command with an unmet condition has no text.
    HandleData& require(bool condition);

    // Lower-case hexadecimal. Nothing when something did not fit.
    std::optional<std::string> text() const;

    // The data of a reply frame; empty when the frame does not hold them.
    static Bytes GetEnPinData(ByteView reply);

private:
    Op op_;
    std::uint8_t seconds_;
    Bytes parameters_;
    bool isSound_ = true;
};

}  // namespace vantelo::aldun
