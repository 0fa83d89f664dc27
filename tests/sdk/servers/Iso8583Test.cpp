#include <gmock/gmock.h>

#include "sandbox/wire/Ciphers.h"
#include "sandbox/wire/Tlv.h"
#include "sdk/BusinessLib/OrvekServer/lib8583/FieldGroups.h"
#include "sdk/BusinessLib/OrvekServer/lib8583/Orvek8583.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TagTables.h"
#include "sdk/PlatformHost.h"
#include "tests/support/LogCapture.h"

namespace vantelo::businesslib {
namespace {

constexpr int kLogIn = 1, kConsume = 3;

class Iso8583 : public testing::Test {
protected:
    Iso8583() {
        sdk::installPlatformHost();
        config.macKey = "1C587F1C13924FEF";
    }

    Result<std::string> pack(int operation, const Orvek8583_Fields& fields, Direction direction = Direction::Request) {
        return Orvek8583_Pack(config, operation, direction, fields);
    }

    Config config = Config_init(3).value();
};

// The UnionPay POS MAC, step by step on OpenSSL.
std::string macOf(const Bytes& key, const Bytes& message) {
    Bytes folded(8);
    for (std::size_t i = 0; i < message.size(); ++i) folded[i % 8] ^= message[i];
    const std::string digits = toHex(folded);
    Bytes block = sandbox::encryptEcb(key, asBytes(digits).first(8));
    for (std::size_t i = 0; i < 8; ++i) block[i] ^= digits[8 + i];
    return toHex(asBytes(toHex(sandbox::encryptEcb(key, block)).substr(0, 8)));
}

TEST_F(Iso8583, PurchaseCarriesItsFieldsAndAnIndependentlyComputedMac) {
    const LogCapture log;
    const auto packed = pack(kConsume, {{2, "6222001234567890123"},
                                        {3, "000000"},
                                        {4, "000000001250"},
                                        {11, "000007"},
                                        {22, "051"},
                                        {35, "622=49125"},
                                        {41, "T0000001"},
                                        {49, "156"},
                                        {52, "a1B2C3D4E5F60718"},
                                        {55, std::string("\x9F\x27\x01\x00", 4)},
                                        {60, "22000001000"},
                                        {62, "0011223344556677"}});
    const Bytes body =
        "0200 7020040020809215 19 06222001234567890123 000000 000000001250 000007 0510 09 622D491250"
        "5430303030303031 313536 A1B2C3D4E5F60718 0004 9F270100 0011 022000001000 0008 0011223344556677"_hex;
    EXPECT_EQ(packed.value, toHex(concat(bigEndian(11 + body.size() + 8, 2), "6000040000602200000000"_hex, body)) +
                                macOf(*fromHex(config.macKey), body));
    EXPECT_TRUE(Orvek8583_Unpack(packed.value.substr(26)));
    EXPECT_FALSE(Orvek8583_GetfromList()) << "a request was queued";
    for (const char* secret : {"6222001234567890123", "A1B2C3D4E5F60718", "1C587F1C13924FEF"})
        EXPECT_FALSE(log.reveals(secret));
}

TEST_F(Iso8583, RefusesWhatDoesNotFit) {
    const std::pair<int, std::string> values[] = {
        {4, "1000000000000"}, {4, "1250"}, {2, "62x2"}, {2, std::string(20, '6')},
        {14, "4913"},         {41, "T1"},  {49, "1 6"}, {52, "0011"},
        {62, "001122"},       {35, "62?"}};
    for (const auto& value : values) EXPECT_EQ(pack(kConsume, {value}).code, kFieldNotPacked) << value.second;
    EXPECT_EQ(pack(kLogIn, {{2, "62"}}).code, kFieldNotAllowed);
    EXPECT_EQ(pack(2, {}).code, kUnknownOperation);
    config.macKey = "1234";
    EXPECT_EQ(pack(kConsume, {}).code, kFieldNotPacked);

    EXPECT_EQ(Orvek8583_PackField(config.fields[44], "AB"), "024142");
    EXPECT_FALSE(Orvek8583_PackField(config.fields[12], "126000"));
    EXPECT_FALSE(Orvek8583_PackField(config.fields[13], "0132"));
    EXPECT_FALSE(Orvek8583_PackField(config.fields[5], ""));
    EXPECT_TRUE(Config_init(2)->operations.empty());
    EXPECT_FALSE(Config_init(4));
}

TEST_F(Iso8583, QueuesFourSoundResponsesAndNothingOfABrokenOne) {
    const std::string response = toHex("0810 0020000102000004 000007 03 1230 3030 0002 ABCD"_hex);
    for (std::size_t cut = 0; cut < response.size(); ++cut) EXPECT_FALSE(Orvek8583_Unpack(response.substr(0, cut)));
    for (const char* bad : {"0810080000000000000000", "081000000000000000040256", "0810000000000000000400-1"})
        EXPECT_FALSE(Orvek8583_Unpack(bad)) << bad;
    EXPECT_FALSE(Orvek8583_GetfromList());

    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Orvek8583_Unpack(response));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Orvek8583_GetfromList(),
                  R"({"msg_type":2,"field11":"000007","field32":"1230","field39":"00","field62":"ABCD"})");
    EXPECT_FALSE(Orvek8583_GetfromList());
    EXPECT_EQ(pack(kLogIn, {{11, "000001"}}, Direction::Response).value.substr(26), "08100020000000000000000001");
}

TEST_F(Iso8583, Field55FollowsTheTableAndIgnoresLookAlikesInValues) {
    Bytes inOrder, reversed;
    for (const std::uint16_t tag : findPbocGroup(3, 2)->requestTags) {
        append(inOrder, sandbox::tlv(tag, "95 01 9A"_hex));
        reversed = concat(sandbox::tlv(tag, "95 01 9A"_hex), reversed);
    }
    EXPECT_EQ(Config_Field55(3, 2, reversed), (Result<>{0, inOrder}));
    EXPECT_EQ(Config_Field55(3, 2, concat(0x02, reversed)), (Result<>{0, inOrder}));
    EXPECT_EQ(Config_Field55(3, 2, "9F02 03 95019A"_hex), (Result<>{-1, "9F02 03 95019A"_hex}));
    EXPECT_EQ(Config_Field55(3, 7, reversed).code, -1);
}

TEST_F(Iso8583, CombinesFieldsOfSeveralParts) {
    using enum Field55subGroup::Format;
    const Field54Group balance{"10", "02", {'1', '5', '6'}, 'C', "000000001250"};
    EXPECT_EQ(CombineField54({balance, balance}).substr(24), "100231353643000000001250");
    const Field55subGroup elements[] = {{0x5F2A, 2, Digits, "156"}, {0x72, 0x80, Text, "A"}};
    EXPECT_EQ(CombineField55(elements), "5F2A02015672818041");
    EXPECT_EQ(CombineField60({"22", "000001", "003"}), "220000010003");
    EXPECT_EQ(CombineField61({.text = "A"}), std::string(64, '0') + "0141");
    EXPECT_EQ(CombineField63({{'C', 'U', 'P'}, "A"}), "435550000141");
    EXPECT_FALSE(CombineField62(std::string(256, 'A')));
    EXPECT_EQ(Orvek8583_PackHeader(8, 250), "0111 6000030000603100310730"_hex);
}

}  // namespace

}  // namespace vantelo::businesslib
