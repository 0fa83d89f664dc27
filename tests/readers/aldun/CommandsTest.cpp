#include "platform/core/Random.h"
#include "readers/aldun/protocol/Des.h"
#include "readers/aldun/protocol/Frames.h"
#include "readers/aldun/protocol/TribleDes.h"
#include "sandbox/wire/Ciphers.h"
#include "tests/readers/aldun/BluetoothBench.h"

namespace vantelo::aldun {
namespace {

using testing::ElementsAre;

struct AldunCommands : BluetoothBench {
    AldunCommands() { open(); }

    // The command that has reached the reader since the last call, if any.
    std::string sent() {
        screen.heard();
        return std::exchange(seen, reader.commandsAccepted()) == reader.commandsAccepted()
                   ? ""
                   : toHex(reader.lastCommand());
    }

    int seen = 0;
};

#define EXPECT_SENDS(call, hex) \
    facade.call;                \
    EXPECT_EQ(sent(), toHex(hex##_hex)) << #call

const Bytes a = "A1"_hex, b = "B1B2"_hex, c = "C1C2C3"_hex, nine = "0102030405060708 F0"_hex;

TEST_F(AldunCommands, ReaderCommandsHaveTheirLayouts) {
    EXPECT_SENDS(Request_GetKsn(), "00 0200 04 0000");
    EXPECT_SENDS(Request_GetExtKsn(), "00 0280 04 0000");
    EXPECT_SENDS(Request_VT(), "00 0212 04 0000");
    EXPECT_SENDS(Request_InitApp(), "00 0221 08 0000");
    EXPECT_SENDS(Request_BatLevel(), "00 0908 04 0000");
    EXPECT_SENDS(Request_ReTrans(), "00 0909 04 0000");
    EXPECT_SENDS(getTerminalType(), "00 091B 03 0000");
    EXPECT_SENDS(Request_GetDateTime(), "00 0932 05 0000");
    EXPECT_SENDS(Request_FlowNumber(), "00 0935 05 0000");
    EXPECT_SENDS(Request_PrtState(), "00 0B00 04 0000");
    EXPECT_SENDS(Request_ReNewVT(a, {}), "00 0211 04 0003 01A1 00");
    EXPECT_SENDS(Request_ThroughOrders(1, 2, b, 9), "00 02FF 09 0004 01 02 B1B2");
    EXPECT_SENDS(UpdateTerminalParameters(1, 2, b, 9), "00 0922 09 0004 01 02 B1B2");
    EXPECT_SENDS(Request_SetDateTime(b, 9), "00 0931 09 0002 B1B2");
    EXPECT_SENDS(Request_SaveDataToDevice(b, 9), "00 0933 09 0002 B1B2");
    EXPECT_SENDS(Request_GetDataFromDevice(0x107), "00 0934 10 0001 07");
    EXPECT_SENDS(Request_GetDataFromDevice1({1, 2}), "00 0934 10 0002 0102");
    EXPECT_SENDS(saveData(b, 9), "00 0936 09 0002 B1B2");
    EXPECT_SENDS(display("a收款", 10), "00 0D00 0A 0005 61 CAD5 BFEE");
    EXPECT_SENDS(rmPrint3({"12abc", "34"}, 2, 0), "00 0B01 19 000A 11 02 02 1203616263 3400");
}

TEST_F(AldunCommands, CardCommandsHaveTheirLayouts) {
    EXPECT_SENDS(Request_GetCardNo(5), "00 0300 05 0000");
    EXPECT_SENDS(Request_GetTrackPlaintext(20), "00 0301 14 0000");
    EXPECT_SENDS(Request_GetDes(1, 2, a, 9), "00 0207 09 0004 01 02 01A1");
    EXPECT_SENDS(Request_GetPin(1, 2, a, b, c, 9), "00 0205 09 000F 01 02 01A1 02B1B2 0000000000000000");
    EXPECT_SENDS(Get_Userinput(1, 9, 4, 6, 2, a, b), "00 0287 09 0009 01 04 06 02 01A1 02B1B2");
    EXPECT_SENDS(Request_ConOper(1, a, b, {}, 9), "00 0208 09 0007 01 01A1 02B1B2 00");
    EXPECT_SENDS(Request_ExtConOper(1, a, b, {}, 9), "00 0288 09 0007 01 01A1 02B1B2 00");
    EXPECT_SENDS(Request_ExtCtrlConOper(1, 2, 3, 4, 5, a, b, {}, 9), "00 0293 09 000B 01 05 020304 01A1 02B1B2 00");
    EXPECT_SENDS(secondIssuance(b, c, 9), "00 0923 09 0005 B1B2 C1C2C3");

    const QDateTime moment({2015, 12, 31}, {8, 9, 10});
    Clock::useVirtual(moment);
    CardRead read = payment("0", 300000);
    read.transactioninfo.setDateTimeString("20991231235959");
    EXPECT_SENDS(stat_DezErezor(read),
                 "00 02A0 E0 002A 00 42030000 20151231080910 010101 03313233 0130 "
                 "13 9A03151231 9F2103080910 9C0100 5F2A020156 00");
    read.CtrlMode.back() = 4;
    facade.stat_DezErezor(read);
    EXPECT_THAT(sent(), testing::HasSubstr("4203000420991231235959010101"));
    Clock::useVirtual(moment);
    facade.stat_DezErezor(read, a, {});
    EXPECT_THAT(sent(), testing::HasSubstr("420300042015123108091001010101A10003313233"));
}

TEST_F(AldunCommands, KeyAndMacCommandsHaveTheirLayouts) {
    EXPECT_SENDS(Request_ReNewKey(7, {}, b, a), "00 0210 04 0009 07 02 0202B1B2 0301A1");
    EXPECT_SENDS(Request_ReNewTMK(b, 9), "00 0926 09 0005 01 00 02B1B2");
    EXPECT_SENDS(Request_ReNewTMK2({4, 5}, {"a1", "B1b2", "ff"}, 9), "00 0926 09 0008 02 0401A1 0502B1B2");
    EXPECT_SENDS(Request_ReNewTMK3(b, 9), "00 0937 09 0002 B1B2");
    EXPECT_SENDS(Request_GetRandom(8), "00 0202 04 0001 08");
    EXPECT_SENDS(Request_DataEnc(1, 9, 2, a, b), "00 0204 09 0006 02 01 01A1 B1B2");
    EXPECT_SENDS(Request_DESEnc(1, 2, a, b, 9), "00 0204 09 0006 01 02 01A1 B1B2");
    EXPECT_SENDS(Request_DESDec(1, 2, a, b, 9), "00 0222 09 0006 01 02 01A1 B1B2");
    EXPECT_SENDS(TransPinEnc(b, a, 9), "00 0220 09 0005 01A1 02B1B2");
    EXPECT_SENDS(Request_GetMac(1, 2, a, nine), "00 0206 04 000D 01 00 02 01A1 F102030405060708");
    EXPECT_SENDS(Request_GetMac1(1, -1, a, b, {}), "00 0206 04 0007 01 00 01A1 02B1B2");
    EXPECT_SENDS(Request_GetMac2(0, 3, 2, {}, {}, c), "00 0206 20 000D 03 00 02 00 00 C1C2C30000000000");
    EXPECT_SENDS(Request_GetMac2(1, 3, -1, {}, {}, c), "00 0206 20 0007 03 00 00 00 C1C2C3");
    EXPECT_SENDS(Request_CheckMac(1, 2, {}, concat(nine, b)), "00 0206 04 000C 01 00 02 00 F1B3B10405060708");
    EXPECT_SENDS(Request_CheckMac(1, 2, {}, concat(nine, c)), "00 0206 04 000C 01 00 02 00 0102030400000000");
    EXPECT_SENDS(Request_CheckMac2(1, 2, {}, a, nine), "00 0206 04 0014 01 01 02 00 A100000000000000 0102030405060708");
    EXPECT_SENDS(Request_CheckMacEx(1, 2, {}, {}, b), "00 0206 04 0006 01 01 02 00 B1B2");
}

TEST_F(AldunCommands, WhatDoesNotFitIsNotSentAndEndsAtOnceAsATimeOut) {
    facade.saveData(Bytes(1009), 1);
    EXPECT_EQ(sent().size(), 2 * 1015);
    const std::function<void()> refused[] = {
        [&] { facade.saveData(Bytes(1010), 1); },
        [&] { facade.Request_ReNewVT(Bytes(256), {}); },
        [&] {
            facade.Request_ReNewTMK2({1, 2}, {"a1"}, 9);
        },
        [&] { facade.Request_CheckMac2(1, 2, {}, a, c); },
        [&] { facade.secondIssuance(a, c, 9); },
        [&] { facade.stat_DezErezor({.CtrlMode = c}); },
        [&] { facade.stat_DezErezor(payment(std::string(256, '1'))); },
    };
    for (const auto& send : refused) {
        send();
        EXPECT_THAT(screen.heard(1ms), ElementsAre("timeout"));
        EXPECT_EQ(sent(), "");
    }
    facade.setDeviceKind(-1);
    facade.secondIssuance(a, c, 9);
    EXPECT_THAT(screen.heard(1ms), ElementsAre("no record -3"));

    // A print job that is refused says so in its result.
    for (const QStringList& job : {QStringList{"1"}, {QString(201, '1')}, QStringList(1500, "11")})
        EXPECT_EQ(facade.rmPrint2(job, 1), -1);
    EXPECT_EQ(facade.rmPrint2(QStringList(16, QString(100, '1')), 1), -1);
    EXPECT_THAT(screen.heard(300s), ElementsAre("no record -4"));
    EXPECT_EQ(sent(), "");
}

TEST_F(AldunCommands, ChinesePrintJobOfThreePackagesChainsToItsEnd) {
    ASSERT_EQ(facade.rmPrint2(QStringList(11, "00" + QString(20, u'款')), 2), 0);
    EXPECT_THAT(screen.heard(60s), ElementsAre("record 0B01 00", "record 0B01 00"));
    EXPECT_EQ(reader.commandsAccepted(), 3);
    EXPECT_EQ(sent().substr(12, 6), "330201");
    EXPECT_EQ(reader.printed(), std::vector(11, ADHexToBin(QString("BFEE").repeated(20))));

    for (const std::uint8_t notHeld : {0x03, 0x45, 0x44}) reader.answer(0x0B01, 0, Bytes{notHeld});
    EXPECT_EQ(sent(), "");
}

TEST_F(AldunCommands, KeyRepairLoadsBothRecordsAndAFailedOneLeavesNoTrace) {
    for (int sandbox::Faults::*fault : {&sandbox::Faults::refuse, &sandbox::Faults::lose}) {
        reader.faults.*fault = 1;
        facade.publickeyRepair();
        screen.heard(60s);
        facade.UpdateTerminalParameters(0, 7, a, 5);
        EXPECT_THAT(screen.heard(), ElementsAre("param 07"));
    }
    facade.publickeyRepair();
    EXPECT_THAT(screen.heard(60s), ElementsAre("repaired"));
    EXPECT_THAT(toHex(reader.parameters().at(1)), testing::StartsWith("319F0605A0000003339F220103"));
    EXPECT_EQ(reader.parameters().at(2).size(), 203);
}

TEST(AldunCiphers, AgreeWithOpenSsl) {
    for (int round = 0; round < 50; ++round) {
        const Bytes key = Random::bytes(24).value(), data = Random::bytes(24).value();
        for (const std::size_t keys : {1, 2, 3}) {
            const auto type = static_cast<TdeaKeyType>(keys - 1);
            ASSERT_EQ(tdeaEncrypt(data, key, type), sandbox::encryptEcb(ByteView(key).first(8 * keys), data));
            ASSERT_EQ(tdeaDecrypt(data, key, type), sandbox::decryptEcb(ByteView(key).first(8 * keys), data));
        }
        Bytes blocks = desEncrypt(data, key).value();
        ASSERT_EQ(blocks, sandbox::encryptEcb(ByteView(key).first(8), data));
        desBlocks(desKeyPair(ByteReader(key).bigEndian(8)).decryption, blocks);
        ASSERT_EQ(blocks, data);
        ASSERT_EQ(TribleDes::decData(TribleDes::encData(toHex(data), toHex(key)), bytesToHex(key)), bytesToHex(data));
    }
    EXPECT_FALSE(tdeaEncrypt(Bytes(12), Bytes(16), TdeaKeyType::TwoKey));
    EXPECT_FALSE(appendCommandMac("000200040000", Bytes(15)));
}

TEST(AldunHex, EachConverterKeepsItsRuleForOtherCharacters) {
    EXPECT_EQ(hexToBytes("0A1gx"), "0A1A"_hex);
    EXPECT_EQ(hexToBytes(std::string(8194, '0')), Bytes());
    EXPECT_EQ(TribleDes::hexStr2Data("0A1g"), "0A20"_hex);
    EXPECT_EQ(stringFromHexString("4d0azz"), "77100");
    EXPECT_TRUE(stringFromHexString("4d0").isNull());
}

}  // namespace
}  // namespace vantelo::aldun
