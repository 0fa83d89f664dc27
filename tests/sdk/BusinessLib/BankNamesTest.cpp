/*
 * Checks the lookup that turns a card number into its issuer's name, and the table behind it. The
 * first tests ask for names by card number, the later ones walk the groups of prefixes and prove
 * what the lookup relies on: groups that meet without gaps at the tested boundaries, rows that lie
 * in their own group, and an empty row that closes each group.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/core/Bytes.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/BankNames.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/BankPrefixTable.h"

namespace vantelo::businesslib {
namespace {

// The lookup returns a name as the hex text of its UTF-8 bytes, so expected names are brought into
// the same form.
std::string hexName(std::string_view name) {
    return toHex(asBytes(name));
}

// The rows of a group before its empty end row.
std::span<const BankPrefix> rowsOf(const BankGroup& group) {
    // Needs at least one row, since the count would wrap around for an empty group.
    return group.rows.first(group.rows.size() - 1);
}

TEST(BankNames, LongerAndShorterPrefixesComeBeforeTheSixDigitOnes) {
    // The numbers 6858001234 and 6858005234 share their first six digits and differ in the
    // seventh, which alone decides between debit and credit. A lookup that tried the six-digit
    // rows first could not tell them apart.
    for (const auto& [pan, name] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"1030000000", "农业银行借记卡"},
             {"6858001234", "广东发展银行借记卡"},
             {"6858005234", "广东发展银行贷记卡"},
             {"9400460412345678", "沧州银行借记卡"},
             {"9400461234567890", "河北银行借记卡"},
             {"8430100000", "浦发银行借记卡"},
             {"8430190000", "浦发银行借记卡"},
             {"6229756114000000000", "青岛即墨北农商村镇银行借记卡"},
             {"6226612345678901", "光大银行借记卡"},
             {"6222001234567890", "中信银行借记卡"},
             {"6200131234567890", "交通银行香港分行借记卡"},
         })
        EXPECT_EQ(Bank_Api_GetBankName(pan), hexName(name)) << pan;
}

TEST(BankNames, EveryDayCardsOfTheLargeBanksAreNamed) {
    for (const auto& [pan, name] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"6222020200112233445", "工商银行借记卡"},
             {"6217000010012345678", "建设银行借记卡"},
             {"6228480012345678901", "农业银行借记卡"},
             {"6225881234567890", "招商银行借记卡"},
             {"6222621234567890123", "交通银行借记卡"},
             {"6217991234567890123", "邮储银行借记卡"},
             {"4270201234567890", "工商银行贷记卡"},
             {"4096661234567890", "中国银行贷记卡"},
             {"5459471234567890", "招商银行贷记卡"},
             {"6228361234567890", "农业银行贷记卡"},
             {"5218991234567890", "交通银行贷记卡"},
             {"6200211234567890", "交通银行预付卡"},
         })
        EXPECT_EQ(Bank_Api_GetBankName(pan), hexName(name)) << pan;
}

TEST(BankNames, AnUnknownNumberIsAnotherBanksCard) {
    constexpr std::string_view kOtherBank = "E585B6E4BB96E993B6E8A18CE7B1BBE58DA1";
    EXPECT_EQ(hexName("其他银行类卡"), kOtherBank);
    // The last two hold a character that is no digit. They still get the general name rather than
    // a refusal, because only the length is a reason to refuse.
    for (const std::string_view pan : {"1040000000", "6222011234567890", "9400001234", "99999:0000", "A000000000"})
        EXPECT_EQ(Bank_Api_GetBankName(pan), kOtherBank) << pan;
}

TEST(BankNames, ANumberShorterThanTenIsRefused) {
    // Nine digits give no result at all, while the same number with a tenth digit is looked up.
    EXPECT_FALSE(Bank_Api_GetBankName("685800123"));
    EXPECT_FALSE(Bank_Api_GetBankName(""));
    EXPECT_TRUE(Bank_Api_GetBankName("6858001230"));
}

TEST(BankNames, GroupsMeetAtTheirBoundaries) {
    // Groups are numbered from one here, but the array starts at zero.
    const auto group = [](int number) { return &kBankGroups[number - 1]; };
    // Neighbouring numbers sit on both sides of a boundary: 621199 is the last of group 16 and
    // 621200 the first of group 17. The colon follows the 9 in ASCII, so "99999:" sorts behind
    // 999999 and belongs to no group.
    for (const auto& [firstSix, expected] : std::initializer_list<std::pair<std::string_view, const BankGroup*>>{
             {"000000", group(1)},
             {"399999", group(1)},
             {"400000", group(2)},
             {"621199", group(16)},
             {"621200", group(17)},
             {"899999", group(34)},
             {"900000", group(35)},
             {"940000", group(35)},
             {"940001", group(36)},
             {"950000", group(36)},
             {"950001", group(37)},
             {"999999", group(37)},
             {"99999:", nullptr},
         })
        EXPECT_EQ(bankGroupOf(firstSix), expected) << firstSix;
}

// Every card that a row's prefix describes is looked up in the row's own group.
TEST(BankNames, EveryRowLiesInItsGroupsRange) {
    for (const BankGroup& group : kBankGroups) {
        // Stops the test here, because back() and rowsOf() both need a row.
        ASSERT_FALSE(group.rows.empty());
        EXPECT_EQ(group.rows.back().prefix, "");
        EXPECT_EQ(group.rows.back().name, "");
        std::set<std::string_view> prefixes;
        for (const BankPrefix& row : rowsOf(group)) {
            EXPECT_THAT(row.prefix, testing::MatchesRegex("[0-9]{3,10}"));
            EXPECT_TRUE(prefixes.insert(row.prefix).second) << "a second row of " << row.prefix << " never answers";
            // Filling up with 0 and with 9 gives the lowest and the highest first six digits of a
            // prefix: 843 would stand for 843000 to 843999. A prefix of six digits or more is cut
            // to six, and both fills then give the same number.
            for (const char fill : {'0', '9'}) {
                const std::string firstSix = (std::string(row.prefix) + std::string(6, fill)).substr(0, 6);
                EXPECT_EQ(bankGroupOf(firstSix), &group) << row.prefix;
            }
        }
    }
}

TEST(BankNames, EveryNameIsOneOfTheIssuersNames) {
    std::ifstream file(BANK_NAMES_FILE);
    std::set<std::string> names;
    for (std::string line; std::getline(file, line);) names.insert(line);
    // An unreadable file leaves the set empty and ends the test here, instead of reporting each
    // row as an unknown name.
    ASSERT_EQ(names.size(), 498u);

    std::map<std::size_t, int> shortAndLong;
    int sixDigits = 0;
    for (const BankGroup& group : kBankGroups) {
        for (const BankPrefix& row : rowsOf(group)) {
            EXPECT_TRUE(names.contains(std::string(row.name))) << row.prefix << " " << row.name;
            // Six-digit rows are only counted roughly, the others exactly by length, so a mistyped
            // prefix that lost or gained a digit changes a count below.
            row.prefix.size() == 6 ? ++sixDigits : ++shortAndLong[row.prefix.size()];
        }
    }
    // Every prefix that is not six digits long is one of the table's own.
    EXPECT_EQ(shortAndLong, (std::map<std::size_t, int>{{3, 3}, {4, 3}, {5, 32}, {7, 15}, {8, 18}, {9, 4}, {10, 2}}));
    EXPECT_GT(sixDigits, 1500);
}

}  // namespace
}  // namespace vantelo::businesslib
