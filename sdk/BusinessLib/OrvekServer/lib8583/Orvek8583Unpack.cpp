#include <algorithm>
#include <charconv>
#include <deque>

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/OrvekServer/lib8583/Orvek8583.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kQueueSize = 4;
constexpr std::size_t kTypeDigits = 4, kBitmapDigits = 16;
constexpr std::size_t kMaxFieldLength = 255;

struct MessageKind {
    std::string_view type;
    const char* name;
    // The "msg_type" under which it is queued; a request is not.
    std::optional<int> queuedAs;
};

constexpr MessageKind kKinds[] = {
    {"0800", "LOG_IN_REQUEST"},      {"0810", "LOG_IN_RESPONSE", 2}, {"0820", "LOG_OUT_REQUEST"},
    {"0830", "LOG_OUT_RESPONSE", 4}, {"0200", "CONSUME_REQUEST"},    {"0210", "CONSUME_RESPONSE", 6},
};

std::deque<std::string> Msg_list;

Bytes readHex(ByteReader& in, std::size_t digits) {
    const auto bytes = fromHex(in.text(digits));
    if (!bytes) in.fail();
    return bytes.value_or(Bytes());
}

std::size_t readFieldLength(ByteReader& in, const FieldDefinition& field) {
    if (field.lengthType == LengthType::Fixed) return field.maxLength;
    const std::string_view prefix = asText(in.take(static_cast<std::size_t>(field.lengthType)));
    std::size_t length = 0;
    if (std::from_chars(prefix.begin(), prefix.end(), length).ptr != prefix.end()) in.fail();
    return length;
}

// Digits keep the "0" that completes an odd number of them.
std::string readField(ByteReader& in, const FieldDefinition& field) {
    const std::size_t length = readFieldLength(in, field);
    if (length > kMaxFieldLength) {
        BUSINESS_LOG("[%d] wrong data len:%d\n", field.id, static_cast<int>(length));
        in.fail();
    }
    BUSINESS_LOG("[%d len=%d][%s]\n", field.id, static_cast<int>(length), kWithheld);
    switch (field.dataType) {
        case DataType::AN:
        case DataType::ANS:
            return std::string(asText(readHex(in, 2 * length)));
        case DataType::B:
            return in.text(field.lengthType == LengthType::Fixed ? fixedLength(field) : 2 * length);
        case DataType::Unused:
            BUSINESS_LOG("[%d] wrong data type:%d\n", field.id, static_cast<int>(field.dataType));
            in.fail();
            return {};
        default:
            return in.text(length + length % 2);
    }
}

}  // namespace

bool Orvek8583_Unpack(std::string_view message) {
    ByteReader in(asBytes(message));
    const auto kind = std::ranges::find(kKinds, asText(in.take(kTypeDigits)), &MessageKind::type);
    const bool isKnown = kind != std::end(kKinds), isQueued = isKnown && kind->queuedAs;
    if (isKnown) BUSINESS_LOG("%s\n", kind->name);

    // The first bit announces the second bitmap, and stands for no field.
    Bytes bitmap = readHex(in, kBitmapDigits);
    if (in.ok() && bitmap.front() & 0x80) append(bitmap, readHex(in, kBitmapDigits));

    Json answer = Json::object({{"msg_type", isQueued ? *kind->queuedAs : 0}});
    for (std::size_t bit = 1; bit < 8 * bitmap.size() && in.ok(); ++bit) {
        if (!(bitmap[bit / 8] & 0x80 >> bit % 8)) continue;
        const FieldDefinition& field = Config_DefaultArea()[bit + 1];
        answer.add("field" + std::to_string(field.id), readField(in, field));
    }
    if (in.ok() && isQueued) Orvek8583_AddtoList(c_json_to_string(answer));
    return in.ok();
}

bool Orvek8583_AddtoList(std::string text) {
    if (Msg_list.size() == kQueueSize) return false;
    Msg_list.push_back(std::move(text));
    return true;
}

std::optional<std::string> Orvek8583_GetfromList() {
    if (Msg_list.empty()) return std::nullopt;
    const std::string oldest = Msg_list.front();
    Msg_list.pop_front();
    return oldest;
}

}  // namespace vantelo::businesslib
