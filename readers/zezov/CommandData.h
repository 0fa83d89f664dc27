#pragma once

#include "readers/zezov-transport/TransportTypes.h"
#include "readers/zezov/GlobalEmvEnum.h"

namespace vantelo::zezov {

// Why an operation sends nothing.
struct Refusal {
    Global type;
    QString message;
    bool setsIdle = false;
};

inline std::optional<Refusal> refuseUnless(bool isValid, Global type, const char* message) {
    return isValid ? std::nullopt : std::optional(Refusal{type, message});
}

// ISO 9564-1.
constexpr bool isPinLength(qsizetype digits) {
    return digits >= 4 && digits <= 12;
}

// A refusal unless the text is whole bytes in hexadecimal.
std::optional<Refusal> checkHex(const QString& text);

// Both are empty for what the readers' tag table lacks.
QString getTagIdByTagName(const QString& name);
QString getTagNameByTagID(const QString& tag);
TextDict getTlvDictWithKeyName(const TextDict& valuesByTag);

Bytes getTlvData(const QString& tag, ByteView value);

// Builds the TLV data of one command. A field is a name from the tag table or, where it has none, the tag itself.
// An absent value adds nothing; one that cannot be written refuses the whole command.
class CommandData {
public:
    CommandData() = default;
    CommandData(const CommandData&) = default;
    CommandData& operator=(const CommandData&) = default;
    // The data may be a PIN.
    ~CommandData() { wipe(bytes_); }

    CommandData& add(const QString& field, ByteView value);
    CommandData& addByte(const QString& field, std::optional<std::uint8_t> value);
    CommandData& addHex(const QString& field, const QString& hex);
    CommandData& addHexIfAny(const QString& field, const QString& hex);
    // One byte for each digit.
    CommandData& addDigits(const QString& field, const QString& digits);
    // Two bytes, binary.
    CommandData& addNumber(const QString& field, int value);
    // Packed decimal: an index has two digits and a time-out four.
    CommandData& addIndex(const QString& field, int index);
    CommandData& addTimeout(const QString& field, std::optional<int> seconds);
    // The largest block that the reader may send.
    CommandData& addBlockSize();
    // Ready elements, or data that is no TLV.
    CommandData& addRaw(ByteView bytes);
    CommandData& addRawHex(const QString& hex);
    // The first refusal stands.
    CommandData& refuse(const std::optional<Refusal>& refusal);

    const Bytes& bytes() const { return bytes_; }
    const std::optional<Refusal>& refusal() const { return refusal_; }

private:
    CommandData& limit(const QString& field, std::int64_t value, std::int64_t most);

    Bytes bytes_;
    std::optional<Refusal> refusal_;
};

}  // namespace vantelo::zezov
