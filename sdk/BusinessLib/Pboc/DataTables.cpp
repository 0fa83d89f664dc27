#include "sdk/BusinessLib/Pboc/DataRecord.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::uint8_t kFixed = ItemDescriptor::kFixed;
constexpr Format b = Format::Binary, n = Format::Numeric, cn = Format::CompressedNumeric;

// clang-format off
constexpr ItemDescriptor kTerminalItems[] = {
    /* 100 */ {0x9F01, kFixed, 6, n}, {0x9F33, kFixed, 3, b}, {0x9F40, kFixed, 5, b}, {0x9F1E, kFixed, 8, b},
    /* 104 */ {0x9F1C, kFixed, 8, b}, {0x9F15, kFixed, 2, n}, {0x9F16, kFixed, 15, b}, {0x9F1A, kFixed, 2, n},
    /* 108 */ {0x9F1D, 1, 8, b}, {0x9F35, kFixed, 1, n}, {0x9F09, kFixed, 2, b}, {0x5F2A, kFixed, 2, n},
    /* 112 */ {0x5F36, kFixed, 1, n}, {0x9F3C, kFixed, 2, n}, {0x9F3D, kFixed, 1, n},
    /* 115 */ {slot::kTacDenial, kFixed, 5, b}, {slot::kTacOnline, kFixed, 5, b}, {slot::kTacDefault, kFixed, 5, b},
    /* 118 */ {slot::kCategory, kFixed, 1, b}, {0x9C, kFixed, 1, n}, {0x9F7B, kFixed, 6, n},
    /* 121 */ {slot::at(121), kFixed, 5, b}, {slot::at(122), kFixed, 5, b}, {slot::at(123), kFixed, 5, b},
    /* 124 */ {slot::at(124), kFixed, 1, b}, {slot::kDefaultDdolAllowed, kFixed, 1, b}, {slot::at(126), kFixed, 1, b},
    /* 127 */ {slot::kForcedOnline, kFixed, 1, b}, {slot::at(128), kFixed, 1, b}, {slot::at(129), kFixed, 1, b},
    /* 130 */ {slot::kMaximumTarget, kFixed, 1, b}, {slot::kTarget, kFixed, 1, b}, {slot::kDefaultDdol, 0, 128, b},
    /* 133 */ {slot::kDefaultTdol, 0, 128, b}, {slot::at(134), 0, 128, b}, {slot::at(135), kFixed, 2, b},
    /* 136 */ {slot::kThreshold, kFixed, 4, n}, {0x9F1B, kFixed, 4, n}, {slot::at(138), kFixed, 4, n},
    /* 139 */ {slot::at(139), kFixed, 4, n}, {slot::at(140), kFixed, 2, n}, {slot::at(141), kFixed, 2, n},
    /* 142 */ {slot::at(142), kFixed, 2, n}, {0x9F41, kFixed, 4, n}, {0x81, kFixed, 4, n}, {0x9F02, kFixed, 6, n},
    /* 146 */ {0x9F04, kFixed, 4, n}, {0x9F03, kFixed, 6, n}, {0x9F3A, kFixed, 4, n}, {0x9F06, 5, 16, b},
    /* 150 */ {0x89, kFixed, 6, b}, {0x8A, kFixed, 2, b}, {0x9F34, kFixed, 3, b}, {0x9F39, kFixed, 1, n},
    /* 154 */ {0x99, 0, 12, cn}, {0x95, kFixed, 5, b}, {0x9B, kFixed, 2, b}, {0x9F7A, kFixed, 1, n},
    /* 158 */ {0x9A, kFixed, 3, n}, {0x9F21, kFixed, 3, n}, {0x98, kFixed, 20, b}, {0x9F37, kFixed, 4, b},
    /* 162 */ {0x91, 8, 16, b}, {0x9F53, kFixed, 1, b}, {slot::kIdVerification, kFixed, 1, b}, {0x71, 0, 128, b},
    /* 166 */ {0x72, 0, 128, b}, {0xDF31, 0, 21, b}, {0x9F66, kFixed, 4, b}, {0x9F4E, 0, 20, b},
};

constexpr ItemDescriptor kCardItems[] = {
    {0x9F26, kFixed, 8, b}, {0x9F42, kFixed, 2, n}, {0x9F44, kFixed, 1, n}, {0x9F05, 1, 32, b}, {0x5F25, kFixed, 3, n},
    {0x5F24, kFixed, 3, n, kAlways}, {0x94, 0, 252, b, kAlways}, {0x4F, 5, 16, b}, {0x82, kFixed, 2, b},
    {0x50, 1, 16, b}, {0x9F12, 1, 16, b}, {0x5A, 1, 10, cn, kAlways}, {0x5F34, kFixed, 1, n}, {0x87, kFixed, 1, b},
    {0x9F3B, 2, 8, n}, {0x9F43, 1, 4, n}, {0x9F36, kFixed, 2, b}, {0x9F07, kFixed, 2, b}, {0x9F08, kFixed, 2, b},
    {0x8C, 1, 252, b, kAlways}, {0x8D, 1, 252, b, kAlways}, {0x5F20, 2, 26, b}, {0x9F0B, 1, 45, b}, {0x8E, 0, 252, b},
    {0x8F, kFixed, 1, b, kForSda | kForDda}, {0x9F27, kFixed, 1, b}, {0x9F45, kFixed, 2, b}, {0x84, 5, 16, b},
    {0x9D, 5, 16, b}, {0x9F49, 0, 252, b}, {0x9F4C, 2, 8, b}, {0x9F2D, 0, 248, b}, {0x9F2E, 1, 3, b},
    {0x9F2F, 0, 42, b}, {0x9F46, 0, 248, b, kForDda}, {0x9F47, 1, 3, b, kForDda}, {0x9F48, 0, 42, b},
    {0x9F0E, kFixed, 5, b}, {0x9F0F, kFixed, 5, b}, {0x9F0D, kFixed, 5, b}, {0x9F10, 0, 32, b}, {0x9F11, kFixed, 1, n},
    {0x5F28, kFixed, 2, n}, {0x90, 0, 248, b, kForSda | kForDda}, {0x9F32, 1, 3, b, kForSda | kForDda},
    {0x92, 0, 36, b}, {0x5F2D, 2, 8, b}, {0x9F13, kFixed, 2, b}, {0x9F14, kFixed, 1, b}, {0x9F17, kFixed, 1, b},
    {0x9F38, 0, 252, b}, {0x5F30, kFixed, 2, n}, {0x9F4B, 0, 248, b}, {0x93, 0, 248, b, kForSda}, {0x9F4A, 0, 128, b},
    {0x9F1F, 0, 128, b}, {0x9F20, 0, 128, cn}, {0x57, 0, 19, b}, {0x97, 0, 252, b}, {0x9F23, kFixed, 1, b},
    {0x5F50, 0, 128, b}, {0x9F79, kFixed, 6, n}, {0x9F74, kFixed, 6, b}, {0x9F62, kFixed, 1, b}, {0x9F61, 1, 40, b},
    {0x9F6C, kFixed, 2, b}, {0x9F69, 0, 128, b}, {0x9F5D, kFixed, 6, b}, {0x9F6E, kFixed, 4, b}, {0x9F7C, 0, 128, b},
    {0x9F6D, kFixed, 6, n},
};
// clang-format on

static_assert(std::size(kTerminalItems) == 70 && std::size(kCardItems) == 71);

}  // namespace

constinit const std::span<const ItemDescriptor> TERM_DATA_TABLE = kTerminalItems;
constinit const std::span<const ItemDescriptor> ICC_DATA_TABLE = kCardItems;

}  // namespace vantelo::businesslib::pboc
