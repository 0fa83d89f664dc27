/*
 * Checks the conversions between the application's values and the reader's bytes by calling them
 * directly, with no bench and no sound. It covers amounts, tag lengths, command ids, encryption
 * bits and the events that replies turn into. Many of the tests walk a table of inputs and
 * expected results. The reply tests share the helper read, which turns a command id and a hex text
 * of tags into events, whose numbers, texts and maps are then compared.
 */
#include <gmock/gmock.h>

#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov/Amounts.h"
#include "readers/zezov/EncryptionMethod.h"
#include "readers/zezov/EnumConversion.h"
#include "readers/zezov/Replies.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"

namespace vantelo::zezov {
namespace {

using enum Event;

// The id becomes a command name, the hex text a dictionary of tags, and eventsOf derives the
// events from both. In "DF5001FE", DF50 is the tag, 01 the length and FE the value.
std::vector<Wrapper> read(std::uint16_t id, const QString& tlv, ReplyFlags flags = {}) {
    return eventsOf(EmvDevice_FormatProtocol::getCommandNameByCommandID(id), convertTlvHexStringToDict(tlv), flags);
}

// A comma counts as a decimal point, so "1,234" has three decimals where 840 allows two. A list
// that is given but empty is refused, while the {} in other rows counts as not given. A cashback
// of "0" is refused for type 2, which takes cashback.
TEST(ZezovAmounts, InputIsCheckedInOrder) {
    // An amount must fit in twelve digits of minor units: "999999999999" in 840 would need
    // fourteen. The sum with the cashback must fit as well: 9999999999.99 fills all twelve digits,
    // and another 0.01 makes it 1000000000000, which has thirteen.
    const struct {
        AmountInput input;
        int error;
        const char* ending;
    } cases[] = {
        {{"1", "", QString()}, 48, "Invalid currencyCode 2"},
        {{"1", "", "12345"}, 48, "Invalid currencyCode 1"},
        {{"1", "", "36"}, 48, "[currencyCode length] < 3"},
        {{"1", "", "999"}, 45, "Do not support currency code: '999'."},
        {{"1", "", "840", QList<int>()}, 47, "should between 1 and 3."},
        {{"0.05", "", "840", {}, 3}, 49, "NoAcceptAmountForThisTransactionType"},
        {{"1.2.3", "", "840"}, 48, "Only accept one '.' or ','."},
        {{"7.,5", "", "840"}, 48, "Only accept one '.' or ','."},
        {{"12a", "", "840"}, 46, "NotNumeric"},
        {{"-1", "", "840"}, 46, "NotNumeric"},
        {{"1,234", "", "840"}, 48, "currency code 840 is 2."},
        {{"1.0", "", "392"}, 48, "currency code 392 is 0."},
        {{"", "", "840"}, 47, "Amount must be larger than zero."},
        {{"999999999999", "", "840"}, 47, "Invalid amount."},
        {{QString(30, '9'), "", "840"}, 47, "Invalid amount."},
        {{"1", "0", "840", {}, 2}, 47, "Cashback must be larger than zero."},
        {{"9999999999.99", "0.01", "840", {}, 2}, 47, "Invalid amount and cashback."},
        {{"1", "0,01", "840"}, 50, "NotAcceptCashbackForThisTransactionType"},
    };
    for (const auto& [input, error, ending] : cases) {
        // An input that is wrongly accepted gives an empty optional. The default refusal takes its
        // place, so the row fails in the comparisons below.
        const Refusal refusal = checkAmountInput(input).value_or(Refusal());
        EXPECT_EQ(refusal.type, Global{error}) << ending;
        EXPECT_THAT(refusal.message.toStdString(), testing::EndsWith(ending));
    }
}

// The currency sets the number of decimals: "12,3" in 840 is 1230, "1.005" in 048 is 1005 and
// "120." in 392 stays 120. The last row has type 3, for which the cashback of 7 is accepted but
// written as zeros.
TEST(ZezovAmounts, AreExactMinorUnits) {
    const std::tuple<AmountInput, const char*, const char*> cases[] = {
        {{"12,3", "", "840"}, "000000001230", "000000000000"},
        {{"9999999999.99", "0.00", "156"}, "999999999999", "000000000000"},
        {{".5", "1.005", "048", {}, 2}, "000000000500", "000000001005"},
        {{"120.", "", "392"}, "000000000120", "000000000000"},
        {{"", "7", "840", {}, 3}, "000000000000", "000000000000"},
    };
    for (const auto& [input, amount, cashback] : cases) {
        EXPECT_FALSE(checkAmountInput(input)) << amount;
        CommandData data;
        addAmounts(data, input);
        // Comparing the whole dictionary also shows that both tags are written, even for empty
        // input, and no others.
        EXPECT_EQ(convertTlvDataToDict(data.bytes()), TextDict({{"9F02", amount}, {"9F03", cashback}}));
    }
}

TEST(ZezovCommandData, LengthsFollowTheReadersRule) {
    // Lengths up to 126 take one byte. 127 already takes the form 82007F, where ordinary BER would
    // write 7F, so a general length writer can't replace this one. 128 to 255 use 81 and one byte,
    // and 256 needs 82 and two.
    const std::pair<int, const char*> headers[] = {{0, "DF2800"},     {126, "DF287E"},   {127, "DF2882007F"},
                                                   {128, "DF288180"}, {255, "DF2881FF"}, {256, "DF28820100"}};
    for (const auto& [size, header] : headers)
        EXPECT_EQ(CommandData().add("pinBlock", Bytes(size)).bytes(), concat(*fromHex(header), Bytes(size)));
    // 0x10000 is the first size that two length bytes can't hold.
    EXPECT_TRUE(CommandData().add("pinBlock", Bytes(0x10000)).refusal());
}

TEST(ZezovCommandTable, NamesAndIdsBelongTogether) {
    const CmdSetDict table = EmvDevice_FormatProtocol::GetCmdSetDict();
    EXPECT_EQ(table.size(), 115);
    for (const auto& [name, id] : table.asKeyValueRange()) {
        const std::string reply = name.toStdString();
        // Replies without an acknowledgement give an empty name and are passed over. For the
        // others the id follows from the reply's: 0x0102 would need 0x8102 + 1 = 0x8103.
        if (const CommandName ack = acknowledgementOf(reply); !ack.empty()) {
            EXPECT_EQ(EmvDevice_FormatProtocol::idOf(ack), (id | 0x8000) + 1) << reply;
        }
    }
    EXPECT_EQ(EmvDevice_FormatProtocol::getCommandNameByCommandID(0x0050), "");
    EXPECT_EQ(acknowledgementOf("DeviceCmd_RequestClearDisplay_0x0006"), "");
}

TEST(ZezovEncryptionMethod, ReadsAndWritesItsBits) {
    const EncryptionMethod method{Global{13}, Global{18}, Global{7}, Global{22}, Global{25}, Global{29}};
    EXPECT_EQ(getEncryptionMethodTlv(method), "39B0");
    EXPECT_EQ(getEncryptionMethodDict("39B0"), method);
    // Reading and writing aren't exact opposites: EFE0 reads as these values, but they are written
    // as 0000.
    const EncryptionMethod others{Global{16}, Global{17}, Global{8}, Global{23}, Global{27}, Global{28}};
    EXPECT_EQ(getEncryptionMethodDict("EFE0"), others);
    EXPECT_EQ(getEncryptionMethodTlv(others), "0000");
    // A method takes two bytes, so a single one gives no result.
    EXPECT_FALSE(getEncryptionMethodDict("39"));
}

TEST(ZezovReplies, StatusTagsBecomeEvents) {
    using Outline = std::vector<std::pair<Event, int>>;
    // Each row holds the command id, the tags and the expected events in order, each with the
    // number of its first enum. An unknown status can bring an error and still a closing result:
    // DF51 with 07 gives error 51, then PIN result 165. An empty outline means that no event may
    // come.
    const std::tuple<std::uint16_t, const char*, Outline> cases[] = {
        {0x0102, "", {{PS_onReturnCheckCardResult, 35}}},
        {0x0102, "DF5001FE", {{PS_onReturnCheckCardResult, 38}}},
        {0x0102, "DF5001FA", {{PS_onError, 45}}},
        {0x0102, "DF500102DF510104", {{PS_onReturnPinEntryResult, 168}, {PS_onReturnCheckCardResult, 39}}},
        {0x0102, "DF500102DF510105", {{PS_onReturnPinEntryResult, 170}}},
        {0x0102, "DF500102DF510107", {{PS_onError, 51}, {PS_onReturnPinEntryResult, 165}}},
        {0x0226, "", {{PS_onReturnTransactionResult, 72}}},
        {0x0226, "DF2A010E", {{PS_onError, 51}, {PS_onReturnTransactionResult, 72}}},
        {0x0008, "DF0D0100", {{PS_onRequestDisplayText, 110}}},
        {0x0008, "DF0D011B", {{PS_onRequestDisplayText, 124}}},
        {0x0008, "DF0D011F", {{PS_onRequestDisplayText, 123}}},
        {0x023E, "DF0E0102", {{PS_onWaitingForCard, 187}}},
        {0x0271, "DF540103", {{PS_onReturnReadTerminalSettingResult, 179}}},
        {0x0273, "DF550103", {{PS_onReturnUpdateTerminalSettingResult, 176}}},
        {0x0011, "DF5902823A", {{PS_onReturnPhoneNumber, 183}}},
        {0x0011, "DF59028214", {}},
        {0x0201, "DE0101", {{PS_onError, 45}}},
        {0x0203, "", {}},
        {0x0248, "DF3D01AADF3C01BB", {{PS_onReturnBatchData, 4}}},
    };
    for (const auto& [id, tlv, expected] : cases) {
        Outline outline;
        for (const Wrapper& event : read(id, tlv))
            outline.emplace_back(event.callbackName, static_cast<int>(event.enumValue1));
        EXPECT_EQ(outline, expected) << std::hex << id << ' ' << tlv;
    }
    // The text names the tag and the value that weren't recognised.
    EXPECT_EQ(read(0x0273, "DF550105")[0].stringData1, "ErrorType_UnknownCommandStatus DF55(05)");
}

TEST(ZezovReplies, NoFailureReachesTheApplicationAsSuccess) {
    for (int result = 0; result < 14; ++result) {
        // The result goes in as one hex byte, so 11 makes "DF2A010B", and must come out under its
        // own number.
        const Wrapper event = read(0x0226, "DF2A01" + hexText(bigEndian(result, 1))).at(0);
        EXPECT_EQ(convertGlobalEnumToDezErezoEnum(event.enumValue1), result);
    }
    // Hex 14 is 20, beyond the results above. It becomes 14, the number after the last of them,
    // and not 0, which stands for the reader's 00.
    EXPECT_EQ(convertGlobalEnumToDezErezoEnum(read(0x0226, "DF2A0114").at(0).enumValue1), 14);
    EXPECT_EQ(convertGlobalEnumToDezErezoEnum(Global{179}), 4);
    EXPECT_NE(convertGlobalEnumToDezErezoEnum(Global{77}), 0);
    EXPECT_NE(convertGlobalEnumToDezErezoEnum(Global{78}), 0);
}

TEST(ZezovReplies, TextsAreCutAsTheReaderMeansThem) {
    // 5F36 gives the number of decimals. Leading zeros go, but zeros are put back where the point
    // needs them: 12 with five decimals is "0.00012". Without 5F36 the digits stay whole.
    const std::tuple<std::uint16_t, const char*, const char*> cases[] = {
        {0x0204, "9F02060000000012345F360102", "12.34"},
        {0x0204, "9F0206000000001234", "1234"},
        {0x0204, "9F0201125F360103", "0.012"},
        {0x0204, "9F0201125F360105", "0.00012"},
        {0x023C, "DF2D03313233", "123"},
    };
    for (const auto& [id, tlv, text] : cases) EXPECT_EQ(read(id, tlv).at(0).stringData1, text);
    EXPECT_EQ(read(0x0204, "5F2A020156").at(0).stringData2, "156");
    // Zero bytes separate the names, and two in a row don't make an empty name.
    EXPECT_EQ(read(0x020A, "DF2706414200004344").at(0).applicationNames, QStringList({"AB", "CD"}));
    // The number sits in tag C4 inside DF46. Only one closing F is cut, so 12FF leaves "12F".
    EXPECT_EQ(read(0x0230, "DF4604C40212FF", {.isGetEmvCardNumber = true}).at(0).stringData1, "12F");
    // The bytes are read as decimal digits: 0012 is 12, not 18.
    EXPECT_EQ(read(0x0255, "DF43020012").at(0).intValue1, 12);

    // The rows sit on both sides of the steps from 0 to 1 and from 99 to 100.
    const std::pair<const char*, const char*> batteries[] = {
        {"3.397", "0"}, {"3.442", "0"}, {"3.443", "1"}, {"4.110", "99"}, {"4.111", "100"}};
    for (const auto& [volts, percentage] : batteries) EXPECT_EQ(batteryVoltageToPercentage(volts), percentage);
}

TEST(ZezovReplies, DamagedSwipeLeavesOnlyThePlainTags) {
    Bytes packet = sandbox::zezovSwipePacket(sandbox::cards::debitStripe);
    // One flipped bit is enough to make the whole packet unusable.
    packet[20] ^= 0x10;
    // The first digit of D1 is the length, so 5ABCDE means five digits, "ABCDE". 5F30 keeps three
    // of its four digits, and DF03 is text: 3436 is "46".
    const QString plain = "DF500102 D1035ABCDE 5F30021010 DF03023436 CD020010";
    for (const Bytes& swipe : {packet, "EE00"_hex}) {
        const Wrapper event = read(0x0102, QString(plain).remove(' ') + hexText(getTlvData("DF41", swipe))).at(0);
        EXPECT_EQ(event.enumValue1, Global::Swiped);
        // The whole map is compared, so a value taken from the damaged packet would fail the test.
        EXPECT_TRUE(event.dictData == QVariantMap({{"track2Length", 5},
                                                   {"encTrack2", "ABCDE"},
                                                   {"serviceCode", "101"},
                                                   {"PAN", "46"},
                                                   {"trackEncoding", "BCD"}}));
    }
}

}  // namespace
}  // namespace vantelo::zezov
