#include "readers/zezov/CommandData.h"

#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Tlv.h"

namespace vantelo::zezov {
namespace {

constexpr int kMostInTwoBytes = 0xFFFF;
constexpr int kHostBlockSize = 1000;

// The readers expect 127 in the two-byte form, though BER has a shorter one.
Bytes tlvLength(std::size_t length) {
    if (length < 0x7F) return bigEndian(length, 1);
    if (length > 0x7F && length <= 0xFF) return concat(0x81, bigEndian(length, 1));
    return concat(0x82, bigEndian(length, 2));
}

}  // namespace

std::optional<Refusal> checkHex(const QString& text) {
    return refuseUnless(fromHexText(text).has_value(), Global::InvalidDataFormat,
                        "ErrorType_InvalidInput_InvalidDataFormat: Invalid hex format.");
}

QString getTagIdByTagName(const QString& name) {
    return getCustomTagDict().value(name);
}

QString getTagNameByTagID(const QString& tag) {
    return getCustomTagDict().key(tag);
}

TextDict getTlvDictWithKeyName(const TextDict& valuesByTag) {
    TextDict valuesByName;
    for (const auto& [tag, value] : valuesByTag.asKeyValueRange()) valuesByName.insert(getTagNameByTagID(tag), value);
    return valuesByName;
}

Bytes getTlvData(const QString& tag, ByteView value) {
    return concat(hexStringToBytes(tag), tlvLength(value.size()), value);
}

CommandData& CommandData::add(const QString& field, ByteView value) {
    const QString tag = getTagIdByTagName(field);
    Bytes element = getTlvData(tag.isEmpty() ? field : tag, value);
    addRaw(element);
    wipe(element);
    return *this;
}

CommandData& CommandData::addByte(const QString& field, std::optional<std::uint8_t> value) {
    return value ? add(field, Bytes{*value}) : *this;
}

CommandData& CommandData::addHex(const QString& field, const QString& hex) {
    return refuse(checkHex(hex)).add(field, hexStringToBytes(hex));
}

CommandData& CommandData::addHexIfAny(const QString& field, const QString& hex) {
    return hex.isNull() ? *this : addHex(field, hex);
}

CommandData& CommandData::addDigits(const QString& field, const QString& digits) {
    Bytes values(digits.size());
    std::ranges::transform(digits, values.begin(), [](QChar digit) { return digit.digitValue(); });
    add(field, values);
    wipe(values);
    return *this;
}

CommandData& CommandData::addNumber(const QString& field, int value) {
    return limit(field, value, kMostInTwoBytes).add(field, convertIntTo2ByteData(value));
}

CommandData& CommandData::addIndex(const QString& field, int index) {
    return limit(field, index, 99).add(field, packedDecimal(index, 1));
}

CommandData& CommandData::addTimeout(const QString& field, std::optional<int> seconds) {
    return seconds ? limit(field, *seconds, 9999).add(field, packedDecimal(*seconds, 2)) : *this;
}

CommandData& CommandData::addBlockSize() {
    return addNumber("maxDeviceTransmitBlockSize", kHostBlockSize);
}

CommandData& CommandData::addRaw(ByteView bytes) {
    // The API frame round the data must itself fit the length field of a channel frame.
    constexpr int kApiFrameOverhead = 6;
    append(bytes_, bytes);
    return limit("data length", std::ssize(bytes_), kMostInTwoBytes - kApiFrameOverhead);
}

CommandData& CommandData::addRawHex(const QString& hex) {
    return refuse(checkHex(hex)).addRaw(hexStringToBytes(hex));
}

CommandData& CommandData::refuse(const std::optional<Refusal>& refusal) {
    if (!refusal_) refusal_ = refusal;
    return *this;
}

CommandData& CommandData::limit(const QString& field, std::int64_t value, std::int64_t most) {
    if (value >= 0 && value <= most) return *this;
    return refuse(
        Refusal{Global::InputValueOutOfRange, "ErrorType_InvalidInput_InputValueOutOfRange: Invalid " + field + '.'});
}

}  // namespace vantelo::zezov
