#include "readers/zezov/EnumConversion.h"

#include <span>

#include "readers/zezov/CoreLog.h"

namespace vantelo::zezov {
namespace {

// The values from first to last become those that count up from the target.
struct Range {
    int first;
    int last;
    int target = 0;
};

// clang-format off
// 179, a terminal-setting status that the core does not know, is 4: as 0 it would read as success.
constexpr Range kFacadeRanges[] = {
    {0, 2}, {31, 32}, {33, 34}, {35, 44}, {88, 94}, {95, 96}, {97, 124}, {175, 179}, {188, 190},
    // Error types.
    {45, 50}, {57, 57, 6}, {54, 54, 7}, {56, 56, 8}, {59, 59, 9}, {53, 53, 10}, {68, 68, 10}, {52, 52, 11},
    {62, 62, 11}, {55, 55, 12}, {58, 58, 12}, {69, 69, 13}, {67, 67, 14}, {70, 70, 15},
    // Transaction results. 77 and 78 have no number of their own and count as terminated, never as approved.
    {71, 76}, {81, 83, 6}, {80, 80, 9}, {84, 86, 10}, {79, 79, 13}, {87, 87, 14}, {77, 77, 1}, {78, 78, 1},
};

constexpr Range kTypedRanges[] = {
    {0, 3}, {31, 32}, {33, 34}, {35, 44}, {45, 50}, {52, 70, 6}, {71, 87}, {88, 94}, {95, 96}, {97, 124},
    {126, 163}, {164, 171}, {172, 174}, {175, 179}, {180, 184}, {185, 187}, {188, 190},
};
// clang-format on

constexpr Range kCurrencyCharacters[] = {{0, 37, static_cast<int>(Global::FirstCurrencyCharacter)}};

int convert(std::span<const Range> ranges, int value, const char* table) {
    for (const auto& [first, last, target] : ranges)
        if (value >= first && value <= last) return target + value - first;
    qCWarning(coreLog, "ERROR - API Enum Mapping Error %s (%d)", table, value);
    return 0;
}

}  // namespace

int convertGlobalEnumToDezErezoEnum(Global value) {
    return convert(kFacadeRanges, static_cast<int>(value), "C05");
}

int convertGlobalEmvEnumToEmvDeviceEnum(Global value) {
    return convert(kTypedRanges, static_cast<int>(value), "C11");
}

Global convertEmvDeviceEnumToGlobalEnum_CurrencyCharacter(int character) {
    return Global{convert(kCurrencyCharacters, character, "C11-2")};
}

}  // namespace vantelo::zezov
