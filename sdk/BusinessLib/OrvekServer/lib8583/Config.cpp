#include "sdk/BusinessLib/OrvekServer/lib8583/Config.h"

#include <algorithm>
#include <array>

#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Tlv.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TagTables.h"

namespace vantelo::businesslib {
namespace {

using enum DataType;
using enum LengthType;
using enum Padding;

constexpr std::size_t kFieldCount = 129;
constexpr std::uint32_t kCustomerCount = 7;
// No chip tag is of the universal class, so a first byte below this is the count that a reader puts in front.
constexpr std::uint8_t kLowestChipTag = 0x40;

// A row with a name alone is not in use, and neither is a field without a row.
constexpr FieldDefinition kNamedFields[] = {
    {0, "none"},
    {1, "bitmap extended", N, Fixed, 4},
    {2, "PAN", N, LLVAR, 19, InFront},
    {3, "Process code", N, Fixed, 6},
    {4, "amount transaction", N, Fixed, 12},
    {7, "transaction data time"},
    {11, "system track audit number", N, Fixed, 6},
    {12, "local transaction time", hhmmss, Fixed, 6},
    {13, "local transaction date", MMDD, Fixed, 4},
    {14, "expiration date", YYMM, Fixed, 4},
    {15, "settlement date", MMDD, Fixed, 4},
    {17, "capture date"},
    {18, "Merchant's type"},
    {22, "point of service entry mode", N, Fixed, 3, Behind},
    {23, "no use", N, Fixed, 3, InFront},
    {25, "point of service condition code", N, Fixed, 2},
    {26, "point of service PIN Capture code", N, Fixed, 2},
    {28, "Transaction Fee"},
    {32, "Acquiring Institution Identificaton Code", N, LLVAR, 11, Behind},
    {33, "Forwarding Institution Identification Code"},
    {35, "Track 2 data", Z, LLVAR, 37, Behind},
    {36, "Track 3 data", Z, LLLVAR, 104, Behind},
    {37, "Retrieval Reference Number", AN, Fixed, 12},
    {38, "Auth Indetication Response", AN, Fixed, 6},
    {39, "Response Code", AN, Fixed, 2},
    {41, "Card Acceptor Termical Indetification", ANS, Fixed, 8},
    {42, "Card Acceptor Indetification Code", ANS, Fixed, 15},
    {43, "Card Acceptor name location"},
    {44, "Addtional Response Data", AN, LLVAR, 25},
    {47, "Field 47"},
    {48, "Addtional Data-private", N, LLLVAR, 322, Behind},
    {49, "Currency Code, transaction", AN, Fixed, 3},
    {50, "currency code, settlement"},
    {52, "PIN data", B, Fixed, 64},
    {53, "Security related control Information", N, Fixed, 16},
    {54, "Addtional amounts", AN, LLLVAR, 20},
    {55, "Field55ICC", ANS, LLLVAR, 255},
    {56, "terminal_sn/feedback error code", ANS, LLLVAR, 100},
    {57, "self define", ANS, LLLVAR, 42},
    {58, "No use", ANS, LLLVAR, 100},
    {60, "self define", N, LLLVAR, 11, InFront},
    {61, "No use", N, LLLVAR, 29, InFront},
    {62, "self define", B, LLLVAR, 56},
    {63, "self define", ANS, LLLVAR, 123},
    {64, "64MAC code", B, Fixed, 64},
    {70, "System managment information code"},
    {74, "Number of credits"},
    {75, "reversal number of credits"},
    {76, "number of debits"},
    {77, "reversal number of debits"},
    {78, "number of transfer"},
    {79, "reversal number of transfer"},
    {80, "number of inquirs"},
    {81, "auth number"},
    {83, "credits,transaction fee amount"},
    {85, "debits transaction fee amount"},
    {86, "amount of credits"},
    {87, "reversal amount of credits"},
    {88, "amount of debits"},
    {89, "reversal amount of debits"},
    {90, "original data elements"},
    {91, "file update code"},
    {94, "service indicator"},
    {95, "replacement amounts"},
    {97, "amount of net settlement"},
    {99, "settlement institute ID"},
    {100, "recveing institution ID"},
    {101, "file name"},
    {102, "account identificaton1"},
    {103, "account identificaton2"},
    {123, "New PIN data"},
    {128, "128MAC code"},
};

constexpr auto kDefaultArea = [] {
    std::array<FieldDefinition, kFieldCount> area;
    for (int id = 0; FieldDefinition & field : area) field.id = id++;
    for (const FieldDefinition& field : kNamedFields) area[field.id] = field;
    return area;
}();

constexpr UserInfo Def_UserInfo[] = {{1, "Platform 1"}, {2, "Vantelo"}, {3, "Platform 3", "6000040000602200000000"}};

constexpr std::uint8_t kLogIn[] = {11, 41, 42, 56, 57, 60, 63};
constexpr std::uint8_t kLogInResponse[] = {11, 12, 13, 32, 37, 39, 41, 42, 57, 60, 62};
constexpr std::uint8_t kLogOut[] = {11, 41, 42, 60};
constexpr std::uint8_t kConsume[] = {2, 3, 4, 11, 14, 22, 23, 25, 26, 35, 36, 41, 42, 49, 52, 53, 55, 60, 62};
constexpr std::uint8_t kResponse[] = {11, 12, 13, 32, 37, 39, 41, 42, 60, 62};

constexpr TradeType Config_TradeType[] = {
    {3, 1, false, kLogIn, kLogInResponse, "0800", "0810"},
    {3, 4, false, kLogOut, kResponse, "0820", "0830"},
    {3, 3, true, kConsume, kResponse, "0200", "0210"},
};

}  // namespace

std::span<const FieldDefinition> Config_DefaultArea() {
    return kDefaultArea;
}

std::optional<UserInfo> Config_GetUserById(int userId) {
    const auto row = std::ranges::find(Def_UserInfo, userId, &UserInfo::id);
    return row == std::end(Def_UserInfo) ? std::nullopt : std::optional(*row);
}

std::vector<TradeType> Config_GetTradeTypesByUserId(int userId) {
    std::vector<TradeType> operations;
    for (const TradeType& operation : Config_TradeType)
        if (operation.userId == userId) operations.push_back(operation);
    return operations;
}

std::optional<Config> Config_init(int userId) {
    if (const auto user = Config_GetUserById(userId))
        return Config{*user, Config_GetTradeTypesByUserId(userId), Config_DefaultArea()};
    BUSINESS_LOG("wrong  UserId\n");
    return std::nullopt;
}

Result<> Config_Field55(std::uint32_t command, std::uint32_t customer, ByteView objects) {
    if (customer >= kCustomerCount || objects.empty()) {
        BUSINESS_LOG("wrong argument\n");
        return {-1};
    }
    const PbocGroup* group = findPbocGroup(command, customer);
    if (!group) {
        BUSINESS_LOG("can't find the cmd in the DefPBOCGroup\n");
        return {-1};
    }
    const TlvWalk walk = walkTlvs(objects.subspan(objects.front() < kLowestChipTag ? 1 : 0));
    Result<> field;
    for (const std::uint16_t tag : group->requestTags) {
        if (const Tlv* element = walk.find(tag)) {
            append(field.value, element->whole);
        } else {
            BUSINESS_LOG("can't find the tag(0x%.2X,0x%.2X) in the PBOC\n", tag >> 8, tag & 0xFF);
            field.code = -1;
        }
    }
    return field;
}

}  // namespace vantelo::businesslib
