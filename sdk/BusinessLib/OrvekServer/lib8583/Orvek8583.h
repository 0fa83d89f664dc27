#pragma once

#include <map>

#include "sdk/BusinessLib/OrvekServer/lib8583/Config.h"

// ISO 8583 messages of the UnionPay POS kind, as upper-case hexadecimal text.
namespace vantelo::businesslib {

// The values by field number: digits, text, or hexadecimal for type B.
using Orvek8583_Fields = std::map<int, std::string>;

enum class Direction { Request, Response };
enum PackResult { kUnknownOperation = -1, kFieldNotAllowed = 1, kFieldNotPacked = 3 };

// The length, the platform's header, the message type, the bitmap, the fields and, where it is due, the MAC.
Result<std::string> Orvek8583_Pack(const Config& config, int operateId, Direction direction,
                                   const Orvek8583_Fields& fields);
// The length prefix and the value. Nothing for a value of the wrong kind or length, which is never cut to fit.
std::optional<std::string> Orvek8583_PackField(const FieldDefinition& field, std::string_view value);
Bytes Orvek8583_PackHeader(std::size_t bitmapSize, std::size_t fieldsSize);

// Reads a message from its type on, and queues a response as {"msg_type", "field2", ...}. False when a field cannot
// be read, and then nothing is queued.
bool Orvek8583_Unpack(std::string_view message);
// The queue holds four texts and refuses a fifth.
bool Orvek8583_AddtoList(std::string text);
std::optional<std::string> Orvek8583_GetfromList();

// For both directions: how many characters a fixed field's value has.
inline std::size_t fixedLength(const FieldDefinition& field) {
    constexpr std::size_t kBitsPerDigit = 4;
    return field.dataType == DataType::B ? field.maxLength / kBitsPerDigit : field.maxLength;
}

}  // namespace vantelo::businesslib
