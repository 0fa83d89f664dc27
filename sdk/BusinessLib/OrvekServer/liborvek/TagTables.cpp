#include "sdk/BusinessLib/OrvekServer/liborvek/TagTables.h"

#include <algorithm>

namespace vantelo::businesslib {
namespace {

constexpr TagLengthRange DefTLVGroup[] = {
    {0x5A, 1, 10},  {0x82, 2, 2},   {0x84, 5, 16},  {0x95, 5, 5},   {0x9A, 3, 3},    {0x9C, 1, 1},
    {0x5F2A, 2, 2}, {0x9F02, 6, 6}, {0x9F03, 6, 6}, {0x9F09, 2, 2}, {0x9F10, 1, 32}, {0x9F1A, 2, 2},
    {0x9F26, 8, 8}, {0x9F27, 1, 1}, {0x9F33, 3, 3}, {0x9F34, 3, 3}, {0x9F36, 2, 2},  {0x9F37, 4, 4},
    {0x9F41, 2, 4}, {0x5F34, 1, 1}, {0x57, 28, 76}, {0x99, 8, 8},
};

constexpr std::uint16_t Field55Tag[] = {0x9F26, 0x9F27, 0x9F10, 0x9F37, 0x9F36, 0x95,   0x9A,   0x9C,   0x9F02,
                                        0x5F2A, 0x82,   0x9F1A, 0x9F03, 0x9F33, 0x9F34, 0x9F35, 0x9F1E, 0x84,
                                        0x9F09, 0x9F41, 0x91,   0x71,   0x72,   0xDF31, 0x9F74, 0x9F63};

constexpr std::uint16_t kDebitTags[] = {0x5A,   0x82,   0x84,   0x95,   0x9A,   0x9C,   0x5F2A, 0x9F02,
                                        0x9F03, 0x9F09, 0x9F10, 0x9F1A, 0x9F26, 0x9F27, 0x9F33, 0x9F34,
                                        0x9F36, 0x9F37, 0x9F41, 0x5F34, 0x57,   0x99};
constexpr std::uint16_t kFeedbackTags[] = {0x95, 0x9F36, 0x9F27, 0x9F26, 0x9F10};
constexpr std::uint16_t kCryptogramTags[] = {0x9F26, 0x9F27, 0x9F10, 0x9F37, 0x9F36, 0x95,   0x9A,
                                             0x9C,   0x9F02, 0x5F2A, 0x82,   0x9F1A, 0x9F03, 0x9F33};

constexpr PbocGroup DefPBOCGroup[] = {
    {1, 1},
    {1, 2, kDebitTags, kFeedbackTags},
    {1, 3},
    {1, 4},
    {1, 5},
    {1, 6},
    {2, 2, kDebitTags},
    {3, 2, kCryptogramTags},
};

}  // namespace

const TagLengthRange* GetTagLenRange(std::uint32_t tag) {
    const auto row = std::ranges::find(DefTLVGroup, tag, &TagLengthRange::tag);
    return row == std::end(DefTLVGroup) ? nullptr : row;
}

const PbocGroup* findPbocGroup(std::uint32_t command, std::uint32_t customer) {
    for (const PbocGroup& group : DefPBOCGroup)
        if (group.command == command && group.customer == customer) return &group;
    return nullptr;
}

bool IsField55Tag(std::uint32_t tag) {
    return std::ranges::count(Field55Tag, tag) > 0;
}

}  // namespace vantelo::businesslib
