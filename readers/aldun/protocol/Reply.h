#pragma once

#include <array>

#include "platform/core/ByteReader.h"
#include "readers/aldun/RetData.h"
#include "readers/aldun/protocol/Op.h"

namespace vantelo::aldun {

// What a reply's layout depends on besides its own bytes: the customer, and the command that it answers.
struct ReplyContext {
    int customerVariant = 0;
    std::uint8_t lastCardReadMode = 0;
    std::array<std::uint8_t, 4> lastCtrlMode{};
    std::uint8_t lastExtOperMode = 0;
    std::uint8_t swipeMode = 0;
    std::array<std::uint8_t, 8> expectedMac{};
};

// A cursor over one reply frame ('m', length, 00, class, code, status, data length, data, XOR) and the record that it
// fills. It starts at the data and ends before the XOR: some replies carry more than their data length says.
class Reply : public ByteReader {
public:
    static constexpr std::size_t kClassPosition = 4;
    static constexpr std::size_t kCodePosition = 5;
    static constexpr std::size_t kStatusPosition = 6;
    static constexpr std::size_t kLengthPosition = 7;
    static constexpr std::size_t kDataPosition = 9;
    // Up to the status, and the XOR.
    static constexpr std::size_t kMinSize = kStatusPosition + 2;

    // Nothing for a frame that is too short.
    static std::optional<Op> opOf(ByteView frame);

    // The frame has at least kMinSize bytes.
    Reply(ByteView frame, const ReplyContext& context, RetData& record);

    const ByteView frame;
    const ReplyContext& context;
    RetData& record;
    const Op op;
    const int status;
    std::size_t dataLength = 0;
    // The track cipher as text, where the layout cuts it to other than whole bytes.
    std::optional<QString> cutTracks;

    bool succeeded() const { return status == status::kSuccess; }

    // A field keeps what fits of the bytes, and the cursor passes over all of them.
    void put(Field& field, ByteView bytes) { field.assign(bytes); }
    void store(Field& field, std::size_t count) { put(field, take(count)); }
    void storeData(Field& field) { store(field, dataLength); }
    void storeWithLength(Field& field) { store(field, u8()); }

    // What is left of a count, or 0 and a failed cursor when it is too small.
    std::size_t minus(std::size_t count, std::size_t part);
    // Leaves only the frame, command and status in the record.
    void clearRecord();
};

}  // namespace vantelo::aldun
