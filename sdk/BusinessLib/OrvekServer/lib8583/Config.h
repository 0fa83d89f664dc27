#pragma once

#include "sdk/BusinessLib/Result.h"

// What the ISO 8583 messages look like: the fields, the payment platforms and the operations of each.
namespace vantelo::businesslib {

enum class DataType { N, hhmmss, MMDD, YYMM, Z, AN, ANS, B, Unused };
// The value is the number of digits of the length prefix.
enum class LengthType { Fixed = 0, LLVAR = 2, LLLVAR = 4 };
// Where a "0" completes an odd number of digits.
enum class Padding { None, Behind, InFront };

struct FieldDefinition {
    int id = 0;
    const char* name = "no use";
    DataType dataType = DataType::Unused;
    LengthType lengthType = LengthType::Fixed;
    // In characters, but in bits for a fixed field of type B.
    std::size_t maxLength = 0;
    Padding padding = Padding::None;
};

struct UserInfo {
    int id = 0;
    const char* name = "";
    // In hexadecimal: the TPDU and the header that its messages begin with.
    std::string_view PlatformHeader;
};

struct TradeType {
    int userId = 0;
    int operateId = 0;
    bool requestMac = false;
    std::span<const std::uint8_t> requestFields, responseFields;
    std::string_view requestType, responseType;
};

// One platform's part of the tables.
struct Config {
    UserInfo user;
    std::vector<TradeType> operations;
    std::span<const FieldDefinition> fields;
    // 16 hexadecimal digits, which the caller sets.
    std::string macKey;
};

// Fields 0 to 128.
std::span<const FieldDefinition> Config_DefaultArea();
std::optional<UserInfo> Config_GetUserById(int userId);
std::vector<TradeType> Config_GetTradeTypesByUserId(int userId);
std::optional<Config> Config_init(int userId);

// The data objects that the command and the customer call for, in the table's order. The code is -1 when any is
// missing; the others are given all the same.
Result<> Config_Field55(std::uint32_t command, std::uint32_t customer, ByteView objects);

}  // namespace vantelo::businesslib
