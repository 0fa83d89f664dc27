#pragma once

#include <array>

#include "platform/core/Bytes.h"

// The ISO 8583 fields that are made of several parts. Each function gives the field as hexadecimal text, or nothing
// for a text of more than 255 bytes, which its length byte could not tell.
namespace vantelo::businesslib {

struct Field54Group {
    std::string accountType, amountType;
    std::array<std::uint8_t, 3> currencyCode{};
    std::uint8_t sign = 0;
    std::string amount;
};

struct Field55subGroup {
    enum class Format { Digits = 1, Text = 2 };

    std::uint16_t tag = 0;
    std::uint8_t length = 0;
    Format format{};
    std::string value;
};

struct Field60Group {
    std::string typeCode, batchNumber, networkManagementCode;
};

struct Field61Group {
    // Five parts of 22, 1, 1, 7 and 1 bytes.
    std::array<std::uint8_t, 32> parts{};
    std::string text;
};

struct Field63Group {
    std::array<std::uint8_t, 3> code{};
    std::string text;
};

std::string CombineField54(const std::array<Field54Group, 2>& entries);
std::string CombineField55(std::span<const Field55subGroup> elements);
std::string CombineField60(const Field60Group& group);
std::optional<std::string> CombineField61(const Field61Group& group);
std::optional<std::string> CombineField62(std::string_view text);
std::optional<std::string> CombineField63(const Field63Group& group);

}  // namespace vantelo::businesslib
