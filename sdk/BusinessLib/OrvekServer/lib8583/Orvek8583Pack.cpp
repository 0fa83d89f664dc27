#include <algorithm>
#include <cctype>

#include "sdk/BusinessLib/OrvekServer/algorithm/Mac.h"
#include "sdk/BusinessLib/OrvekServer/lib8583/Orvek8583.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

namespace vantelo::businesslib {
namespace {

constexpr int kMacField = 64;
constexpr std::size_t kBitmapSize = 8;
constexpr std::size_t kBlockDigits = 2 * kDesBlockSize;
constexpr const char* kDataTypeNames[] = {"N", "hhmmss", "MMDD", "YYMM", "Z", "AN", "ANS", "B", "DataTypeRFU"};

bool consistsOf(std::string_view value, int (*isOfKind)(int)) {
    return std::ranges::all_of(value, [=](unsigned char character) { return isOfKind(character) != 0; });
}

bool isPairWithin(std::string_view digits, std::size_t offset, std::string_view least, std::string_view most) {
    const std::string_view pair = digits.substr(offset, 2);
    return pair >= least && pair <= most;
}

bool Orvek8583_checkDataType(std::string_view value, DataType type) {
    const bool isDigits = consistsOf(value, std::isdigit), isDate = isDigits && value.size() == 4;
    switch (type) {
        case DataType::N:
            return isDigits;
        case DataType::hhmmss:
            return isDigits && value.size() == 6 && value[0] <= '2' && value[2] <= '5' && value[4] <= '5';
        case DataType::MMDD:
            return isDate && isPairWithin(value, 0, "01", "12") && isPairWithin(value, 2, "01", "31");
        case DataType::YYMM:
            return isDate && isPairWithin(value, 2, "01", "12");
        case DataType::AN:
            return consistsOf(value, std::isalnum);
        case DataType::B:
            return consistsOf(value, std::isxdigit);
        default:
            return true;
    }
}

std::string Orvek8583_CompressLength(const FieldDefinition& field, std::size_t characters) {
    const std::size_t length = field.dataType == DataType::B ? characters / 2 : characters;
    return toHex(packedDecimal(length, static_cast<std::size_t>(field.lengthType) / 2));
}

std::optional<std::string> Orvek8583_CompressValue(const FieldDefinition& field, std::string_view value) {
    if (field.dataType == DataType::AN || field.dataType == DataType::ANS) return toHex(asBytes(value));
    // Refused, not left out: the bitmap would announce a field that the message does not hold.
    if (field.dataType == DataType::B && value.size() % kBlockDigits != 0) {
        BUSINESS_LOG("wrong string value, Dtype == B\n");
        return std::nullopt;
    }
    std::string digits(value);
    // A track's separator is the digit D on the wire.
    std::ranges::replace(digits, '=', 'D');
    if (digits.size() % 2 != 0 && field.padding != Padding::None)
        digits.insert(field.padding == Padding::InFront ? digits.begin() : digits.end(), '0');
    const auto bytes = fromHex(digits);
    return bytes ? std::optional(toHex(*bytes)) : std::nullopt;
}

const TradeType* Orvek8583_getTradeByOperateId(const Config& config, int operateId) {
    const auto row = std::ranges::find(config.operations, operateId, &TradeType::operateId);
    return row == config.operations.end() ? nullptr : &*row;
}

std::optional<std::vector<int>> Orvek8583_GetFieldIds(const TradeType& operation, const Orvek8583_Fields& fields) {
    std::vector<int> ids;
    for (const auto& [id, value] : fields) {
        if (std::ranges::count(operation.requestFields, id) == 0) {
            BUSINESS_LOG(" field[%d] isn't in the RequestArea\n", id);
            return std::nullopt;
        }
        ids.push_back(id);
    }
    BUSINESS_LOG("RequestMAC = %d\n", operation.requestMac);
    if (operation.requestMac) ids.push_back(kMacField);
    return ids;
}

// No operation has a field above 64, so there is no second bitmap.
std::string Orvek8583_PackBitmap(const std::vector<int>& ids) {
    Bytes bitmap(kBitmapSize);
    std::string listed;
    for (const int id : ids) {
        bitmap.at((id - 1) / 8) |= 0x80 >> (id - 1) % 8;
        listed += toHex(packedDecimal(id, 1)) + "  ";
    }
    BUSINESS_LOG("field ids: %s\n", listed.c_str());
    BUSINESS_LOG("O_bitmap:%s\n", toHex(bitmap).c_str());
    return toHex(bitmap);
}

std::optional<Bytes> macOf(const Config& config, std::string_view message) {
    BUSINESS_LOG("Str_MAK = %s\n", kWithheld);
    const auto key = fromHex(config.macKey);
    if (!key || key->size() != kDesBlockSize) return std::nullopt;
    return MAC8583(*key, fromHex(message).value(), DesKind::Single);
}

}  // namespace

std::optional<std::string> Orvek8583_PackField(const FieldDefinition& field, std::string_view value) {
    if (!Orvek8583_checkDataType(value, field.dataType)) {
        BUSINESS_LOG("PACK_RESPONSE_ERROR_DATA_TYPE:AreaID:%d,DataType:%s Value:%s \n", field.id,
                     kDataTypeNames[static_cast<int>(field.dataType)], kWithheld);
        return std::nullopt;
    }
    if (field.maxLength == 0) {
        BUSINESS_LOG("wrong field length, AreaID:%d\n", field.id);
        return std::nullopt;
    }
    // The MAC is computed over all the rest, and appended then.
    if (field.id == kMacField && value.empty()) return "";
    // A value that does not fit its field is refused, not cut: cut, an amount or a card number would go out as another.
    if (field.lengthType == LengthType::Fixed ? value.size() != fixedLength(field) : value.size() > field.maxLength) {
        BUSINESS_LOG(" input field data length is not regular, value need to fix, AreaID:%d, name=%s\n", field.id,
                     field.name);
        return std::nullopt;
    }
    const auto packed = Orvek8583_CompressValue(field, value);
    return packed ? std::optional(Orvek8583_CompressLength(field, value.size()) + *packed) : std::nullopt;
}

Result<std::string> Orvek8583_Pack(const Config& config, int operateId, Direction direction,
                                   const Orvek8583_Fields& fields) {
    const TradeType* operation = Orvek8583_getTradeByOperateId(config, operateId);
    if (!operation) {
        BUSINESS_LOG("wrong operateId\n");
        return {kUnknownOperation};
    }
    const auto ids = Orvek8583_GetFieldIds(*operation, fields);
    if (!ids) {
        BUSINESS_LOG("Orvek8583_Pack get field ids fail\n");
        return {kFieldNotAllowed};
    }

    std::string message(direction == Direction::Request ? operation->requestType : operation->responseType);
    message += Orvek8583_PackBitmap(*ids);
    for (const auto& [id, value] : fields) {
        const auto packed = Orvek8583_PackField(config.fields[id], value);
        if (!packed) {
            BUSINESS_LOG("Orvek8583_PackField fail\n");
            return {kFieldNotPacked};
        }
        message += *packed;
    }
    BUSINESS_LOG("\nfields: %s\n", kWithheld);
    BUSINESS_LOG("UserName = %s\n", config.user.name);
    BUSINESS_LOG("UserID = %d, headlength = %d\n", config.user.id, static_cast<int>(config.user.PlatformHeader.size()));

    const auto mac = operation->requestMac ? macOf(config, message) : Bytes();
    if (!mac) return {kFieldNotPacked};
    message = std::string(config.user.PlatformHeader) + message + toHex(*mac);
    const auto size = static_cast<unsigned>(message.size() / 2);
    BUSINESS_LOG("str_msglen = %.2X\n", size);
    BUSINESS_LOG("packet finish\n");
    return {.value = toHex(bigEndian(size, 2)) + message};
}

Bytes Orvek8583_PackHeader(std::size_t bitmapSize, std::size_t fieldsSize) {
    constexpr std::size_t kOverhead = 15;
    return concat(bigEndian(bitmapSize + kOverhead + fieldsSize, 2), "60 0003 0000 60 31 00 31 07 30"_hex);
}

}  // namespace vantelo::businesslib
