#pragma once

#include "readers/zezov-transport/TransportTypes.h"

// Old-firmware command data made of optional fields: bit maps say which are present, and those follow in order.
namespace vantelo::zezov {

struct MappedField {
    static constexpr int kLengthByte = -1;

    QString name;
    // In bytes, or kLengthByte when the value is preceded by its length.
    int length = kLengthByte;
};

struct MappedValues {
    bool isRequireAck = false;
    // The present fields by name, in hexadecimal, up to the first that runs past the end.
    TextDict values;
};

// An empty value is an absent field. Nothing for more than 40 fields.
std::optional<Bytes> buildMappingByteCommandFormat(const std::vector<Bytes>& values, bool isRequireAck);
// The block has no version byte. Nothing when it is shorter than two bytes.
std::optional<MappedValues> decodeMappingByteCommandFormat(ByteView block,
                                                           const std::vector<MappedField>& dataKeyAndLengthArray);

}  // namespace vantelo::zezov
