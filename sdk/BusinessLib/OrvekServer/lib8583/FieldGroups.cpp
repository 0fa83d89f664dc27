#include "sdk/BusinessLib/OrvekServer/lib8583/FieldGroups.h"

#include "sdk/BusinessLib/OrvekServer/libcomm/Tlv.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kMaxElements = 26;
constexpr std::uint8_t kLongLength = 0x80;

std::optional<std::string> withCountedText(ByteView head, std::string_view text) {
    if (text.size() > UINT8_MAX) return std::nullopt;
    return toHex(concat(head, bigEndian(text.size(), 1), asBytes(text)));
}

}  // namespace

std::string CombineField54(const std::array<Field54Group, 2>& entries) {
    std::string field;
    for (const Field54Group& entry : entries)
        field += entry.accountType + entry.amountType + toHex(concat(entry.currencyCode, entry.sign)) + entry.amount;
    return field;
}

std::string CombineField55(std::span<const Field55subGroup> elements) {
    std::string field;
    for (const auto& [tag, length, format, value] : elements.first(std::min(elements.size(), kMaxElements))) {
        field += toHex(encodeTag(tag)) + (length & kLongLength ? "81" : "") + toHex(concat(length));
        if (format == Field55subGroup::Format::Digits) field += std::string(value.size() % 2, '0') + value;
        if (format == Field55subGroup::Format::Text) field += toHex(asBytes(value));
    }
    return field;
}

std::string CombineField60(const Field60Group& group) {
    return group.typeCode + group.batchNumber + "0" + group.networkManagementCode;
}

std::optional<std::string> CombineField61(const Field61Group& group) {
    return withCountedText(group.parts, group.text);
}

std::optional<std::string> CombineField62(std::string_view text) {
    return withCountedText({}, text);
}

std::optional<std::string> CombineField63(const Field63Group& group) {
    return withCountedText(concat(group.code, 0x00), group.text);
}

}  // namespace vantelo::businesslib
