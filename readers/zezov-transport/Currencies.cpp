#include <algorithm>

#include "readers/zezov-transport/Conversions.h"

namespace vantelo::zezov {
namespace {

constexpr int kWithoutMinorUnit[] = {108, 152, 174, 262, 324, 352, 392, 410, 548, 600,
                                     646, 704, 800, 940, 950, 952, 953, 974, 990};
constexpr int kWithThreeDigits[] = {48, 368, 400, 414, 434, 512, 788};
constexpr int kWithTwoDigits[] = {
    8,   12,  32,  36,  44,  50,  51,  52,  60,  64,  68,  72,  84,  90,  96,  104, 116, 124, 132, 136, 144,
    156, 170, 188, 191, 192, 203, 208, 214, 222, 230, 232, 238, 242, 270, 292, 320, 328, 332, 340, 344, 348,
    356, 360, 364, 376, 388, 398, 404, 408, 417, 418, 422, 426, 428, 430, 440, 446, 454, 458, 462, 478, 480,
    484, 496, 498, 504, 516, 524, 532, 533, 554, 558, 566, 578, 586, 590, 598, 604, 608, 634, 643, 654, 678,
    682, 690, 694, 702, 706, 710, 728, 748, 752, 756, 760, 764, 776, 780, 784, 807, 818, 826, 834, 840, 858,
    860, 882, 886, 901, 931, 932, 934, 936, 937, 938, 941, 943, 944, 946, 947, 948, 949, 951, 967, 968, 969,
    970, 971, 972, 973, 975, 976, 977, 978, 979, 980, 981, 984, 985, 986, 997, 998};

}  // namespace

int getCurrencyMinorUnitByCurrencyCode(int currencyCode) {
    if (std::ranges::binary_search(kWithTwoDigits, currencyCode)) return 2;
    if (std::ranges::binary_search(kWithThreeDigits, currencyCode)) return 3;
    return std::ranges::binary_search(kWithoutMinorUnit, currencyCode) ? 0 : -1;
}

}  // namespace vantelo::zezov
