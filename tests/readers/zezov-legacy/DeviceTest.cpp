#include "readers/zezov-legacy/Format61.h"
#include "readers/zezov-legacy/LegacyInputs.h"
#include "readers/zezov-legacy/LegacyValues.h"
#include "sandbox/wire/Ciphers.h"
#include "tests/readers/zezov-legacy/LegacyBench.h"
#include "tests/support/LogCapture.h"

namespace vantelo::zezov {
namespace {

using namespace legacy;
using sandbox::withZezovCheckByte;
using LegacyDevice = LegacyBench;

const QString kChipKsn = "FFFF2015020002E00001";
const QString kReadRecord = "00B2010C00";
const QString kRecord = "700C5F20095A48414E472053414E9000";

QString wrongLength(const QString& mark) {
    return "error 7 ErrorType_CommError - DataLengthNotMatch " + mark;
}

TEST_F(LegacyDevice, ChipIsPoweredAndSpokenTo) {
    old.pieceSize = 8;
    insertChip();
    facade().sendApdu(kReadRecord, 5);
    EXPECT_EQ(next(), "apdu 0 0");
    facade().powerOnIcc();
    EXPECT_EQ(next(), "iccOn 1 " + kChipKsn + " 3B6800000073C84012009000 12");
    facade().sendApdu(kReadRecord, 4);
    EXPECT_EQ(next(), "apdu 1 " + kRecord + " 16");
    facade().sendApduWithPkcs7Padding(kReadRecord);
    EXPECT_EQ(next(), "padded 1 " + kRecord);
    facade().diduzExchangeApdu(kReadRecord);
    EXPECT_EQ(next(), "diduz " + kRecord);
    const QString date = "20231205143009";
    facade().diduzBatchExchangeApdu({{"a", {"1", date, kReadRecord}}, {"b", {"02", date, "00FF0000"}}});
    EXPECT_EQ(next(), "diduzBatch");
    EXPECT_EQ(screen.dict, QVariantMap({{"a", kRecord}, {"b", "6D00"}}));
    facade().powerOffIcc();
    EXPECT_EQ(next(), "iccOff 1");
    EXPECT_THAT(heard, testing::IsSupersetOf({"78 0004" + kReadRecord, "76 101BFF00000005" + kReadRecord,
                                              "76 1021FF0000000D01" + date + kReadRecord}));
}

TEST_F(LegacyDevice, ContactlessExchangeIsFastAndUnacknowledged) {
    facade().powerOnNfc("");
    EXPECT_EQ(next(), "nfcOn 0 0");
    old.nearbyCard = cards::debitChip;
    facade().powerOnNfc("01");
    EXPECT_EQ(next(), "nfcOn 1 0578807002 5");
    pass(500ms);
    forgetFrames();
    facade().nfcDataExchange(kReadRecord, 5);
    EXPECT_THAT(rest(100ms), ElementsAre());
    EXPECT_THAT(heard, ElementsAre("3E 100005" + kReadRecord));
    EXPECT_THAT(rest(1s), ElementsAre("nfc 0 " + kRecord + " 16"));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_NEAR(frames[0].bitRate, 11025, 400);
    facade().powerOffNfc();
    EXPECT_EQ(next(), "nfcOff 1");
}

TEST_F(LegacyDevice, EnciphersAndKeepsSettings) {
    facade().encryptPin("1234", "6222020000000000");
    EXPECT_EQ(next(),
              "pinBlock " + hexText(sandbox::zezovPinBlock("1234", "6222020000000000")) + " FFFF2015010002E00001");
    EXPECT_THAT(heard, testing::Contains("40 1010"
                                         "62220200000000000000"
                                         "04"
                                         "123400000000"));

    const Bytes data(496, 0x5A);
    facade().encryptData(hexText(data));
    EXPECT_EQ(next(), "cipher " + hexText(sandbox::encryptCbc(sandbox::zezovWorkingKey(), data)) + ' ' + kChipKsn);
    EXPECT_EQ(heard.filter("42 1003").size(), 3);
    old.say(0x21, {28});
    old.say(0x43, withZezovCheckByte("03 03 AA"_hex));
    EXPECT_THAT(rest(2s), IsEmpty());

    facade().updateTerminalSetting("9F1A020840");
    EXPECT_EQ(next(), "updated 0");
    facade().readTerminalSetting("9F1A");
    EXPECT_EQ(next(), "setting 0 0840");
}

TEST_F(LegacyDevice, EachMessageGivesItsEventOrError) {
    const QString unknownResult = "error 8 ErrorType_Unknown - Unknown transaction result (0F)";
    const QString damaged = "error 7 ErrorType_CommError - Invalid FID 61 checksum";
    const std::tuple<std::uint8_t, Bytes, QString> cases[] = {
        {0x21, {2}, "display 1"},
        {0x21, {27}, "display 27"},
        {0x21, {31}, "display 26"},
        {0x21, {200}, "display 23"},
        {0x21, {8}, ""},
        {0x21, {30}, ""},
        {0x23, {}, "clear"},
        {0x11, {9}, "result 9"},
        {0x11, {20, 2, 0xAB, 0xCD}, "result 14"},
        {0x11, {15}, unknownResult},
        {0x95, "0101 AB"_hex, "online? AB"},
        {0x4D, "0101 AB"_hex, "batch AB"},
        {0x97, "0101 FF61 0001 AB 00"_hex, damaged},
        {0x19, "0101 FF61 0009 AB 00"_hex, damaged},
        {0x15, "0202 AB"_hex, ""},
        {0x0F, {1}, ""},
        {0x2D, {}, "cardData"},
        {0x27, {}, "iccOn 0 0"},
        {0x3B, "000102"_hex, "nfc 1 0"},
        {0x3B, {0}, "nfc 2 0"},
        {0x47, {2}, "updated 3"},
        {0x47, {0x80}, "updated 1"},
        {0x49, {2}, "setting 1"},
        {0x79, concat(1, 1, withZezovCheckByte("9000 AB"_hex)), "padded 1 AB"},
        {0x79, "0101 0001 AB 00"_hex, wrongLength("79")},
        {0x79, "0101 0001"_hex, wrongLength("7")},
        {0x77, withZezovCheckByte("1B"_hex), wrongLength("77")},
        {0x07, {2}, wrongLength("1")},
        {0x09, Bytes(11), wrongLength("2")},
        {0x27, withZezovCheckByte(Bytes(11)), wrongLength("4")},
        {0x3B, {1}, wrongLength("3B")},
        {0x3D, "0102"_hex, wrongLength("3D")},
        {0x41, Bytes(17), wrongLength("41")},
        {0x43, withZezovCheckByte(Bytes(1)), wrongLength("43")},
        {0x11, {}, wrongLength("11")},
        {0x21, {}, wrongLength("21")},
        {0x29, {}, wrongLength("29")},
        {0x47, {}, wrongLength("47")},
        {0x49, {}, wrongLength("49")},
        {0x7E, {}, "error 7 ErrorType_CommError: ERCD_ELS"},
        {0x4E, {}, ""},
        {0x13, {}, "error 12 ErrorType_CommandNotAvailable - API do not recognize this command (DezErezo0)"},
    };
    old.repeats = 0;
    for (const auto& [id, data, line] : cases) {
        script();
        old.say(id, data);
        EXPECT_EQ(rest(1s).join('|'), line) << toHex(concat(id, data));
    }
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_TRUE(core().isUnknownProduct());
}

TEST_F(LegacyDevice, AFrameSentAgainAfterItsAcknowledgementIsDroppedWhenItComes) {
    script();
    old.repeats = 0;
    old.say(0x0B, {});
    EXPECT_THAT(rest(1s), ElementsAre("pin?"));
    old.say(0x0B, {});
    EXPECT_THAT(rest(1s), IsEmpty());
    EXPECT_EQ(heard.count("F1 0B00"), 2);
}

TEST_F(LegacyDevice, EachCardStatusGivesItsResultOrError) {
    const QString unknownStatus = "error 12 ErrorType_CommandNotAvailable - Unknown command status 2-";
    const std::tuple<Bytes, std::uint8_t, QString> cases[] = {
        {{5}, 0, "card 6"},
        {{6}, 0, "card 5"},
        {{10}, 0, "error 0 ErrorType_InvalidInput"},
        {{11}, 0, unknownStatus + "0B"},
        {{1}, 0x80, unknownStatus + "FF"},
        {{7, 0x99, 0}, 0, "error 7 ErrorType_CommError - Card format is not support, please update API."},
        {{}, 0, wrongLength("7B")},
    };
    for (const auto& [data, status, line] : cases) {
        awaitCard();
        old.say(0x7B, data, status);
        EXPECT_THAT(rest(1s), ElementsAre(line));
    }
}

TEST_F(LegacyDevice, EventsThatTheFacadeLacksReachTheCoresOwnDelegate) {
    struct Listener : DezErezo0ControllerDelegate {
        QStringList lines;
        void raise(Wrapper event) override { lines << QString::number(int(event.enumValue1)) + event.stringData1; }
        void onDezErezo0ReturnTransactionLog(const QString& tlv) override { lines << "log " + tlv; }
        void onDezErezo0RequestAdviceProcess(const QString& tlv) override { lines << "advice " + tlv; }
        void onDezErezo0RequestReferProcess(const QString& pan) override { lines << "refer " + pan; }
    } listener;
    script();
    legacyCore().setDelegate(&listener);
    old.repeats = 0;
    old.say(0x17, "0101 AB"_hex);
    old.say(0x1B, "0101 CD"_hex);
    old.say(0x1D, "6222FFFF"_hex);
    for (const Bytes& data : {Bytes(), withZezovCheckByte("000101"_hex), withZezovCheckByte("0102"_hex)})
        old.say(0x3D, data);
    pass(4s);
    EXPECT_THAT(listener.lines, ElementsAre("log AB", "advice CD", "refer 6222", "190", "190", "1880102"));
    EXPECT_THAT(heard, ElementsAre("F1 1700", "F1 1B00", "F1 1D00"));
}

TEST_F(LegacyDevice, InputIsWrittenOrRefused) {
    DezErezo0Controller& to = legacyCore();
    const QString badFormat = "error 3 ErrorType_InvalidInput_InvalidDataFormat: ";
    const QString invalid = "error 0 ErrorType_InvalidInput: Invalid ";
    const QString badTimeout = "error 2 ErrorType_InvalidInput_InputValueOutOfRange: timeout is out of range.";
    const auto start = [&](auto change) {
        StartEmvInput input = {0, "231205143009", {}, 1, 2, 3, 4, {}, 5};
        change(input);
        to.startEmvWithData(input);
    };
    const std::pair<Work, QString> cases[] = {
        {[&] { to.checkCard({.checkCardTimeout = 65535, .orderID = "0A0B", .randomNumber = "FF"}); },
         "7A 10FFFF020A0B01FF|waiting"},
        {[&] { to.checkCard({.checkCardTimeout = 65536}); }, badTimeout},
        {[&] { to.getEmvCardData(-1); }, badTimeout},
        {[&] { to.checkCard({.orderID = "0", .randomNumber = "0"}); }, invalid + "hex format 1"},
        {[&] { to.checkCard({.orderID = QString(512, '0')}); }, invalid + "hex format 2"},
        {[&] { start([](auto&) {}); },
         "87 1000170C050E1E090001"
         "00020001000300050004"
         "0000"},
        {[&] { start([](auto& input) { input.terminalTime.chop(2); }); }, invalid + "terminalTime"},
        {[&] { start([](auto& input) { input.setAmountTimeout.reset(); }); }, invalid + "setAmountTimeout"},
        {[&] { start([](auto& input) { input.finalConfirmTimeout = -1; }); }, invalid + "finalConfirmTimeout"},
        {[&] { start([](auto& input) { input.emvOption = 4; }); }, invalid + "emvOption"},
        {[&] { to.startEmv(Global::EmvOption1, "231205143009"); }, "87 1001170C050E1E0900"},
        {[&] { to.startEmv(Global::EmvOption1, "2312"); }, badFormat + "Invalid terminal time."},
        {[&] { to.cancelSetAmount(); }, "04 F4"},
        {[&] { to.cancelSelectApplication(); }, "06 00"},
        {[&] { to.cancelPinEntry(); }, "0A FE"},
        {[&] { to.sendFinalConfirmResult(false); }, "24 01"},
        {[&] { to.sendReferProcessResult(Global{96}); }, "1C 01"},
        {[&] { to.cancelReferProcess(); }, "1C 02"},
        {[&] { to.readFelicaCardData("AB"); }, "3C 10AB"},
        {[&] { to.readFelicaCardData("A"); }, badFormat + "Invalid byte length."},
        {[&] { to.sendApdu("ABC", 1); }, badFormat + "Invalid APDU length."},
        {[&] { to.diduzExchangeApdu("ABC"); }, badFormat + "Invalid APDU length."},
        {[&] { to.encryptPin("1234", QString(21, '1')); }, badFormat + "Invalid PAN length."},
        {[&] { to.encryptPin(QString(13, '1'), "1"); }, badFormat + "Invalid PIN length."},
        {[&] { to.encryptData(QString(255 * 480 + 1, '0')); }, badFormat + "Data is too long."},
        {[&] { to.setAmount({.currencyCode = "15"}), to.setAmount({.currencyCode = "1A6"}); },
         badFormat + "Invalid currencyCode 2"},
    };
    script();
    for (const auto& [operation, outcome] : cases) {
        forgetFrames();
        operation();
        const QStringList lines = rest(700ms);
        EXPECT_EQ((heard + lines).join('|'), outcome);
    }
}

TEST_F(LegacyDevice, FormatProbeSettlesOnTheOldFormatWhateverComesBack) {
    identify();
    for (const int lostAnswers : {0, 2}) {
        legacyCore().setCommandFormat(DezErezo0Controller::CommandFormat::Unchecked);
        forgetFrames();
        old.faults.lose = lostAnswers;
        EXPECT_FALSE(legacyCore().isCheckedDeviceCommandFormat(Cmd::GetDeviceInfo));
        EXPECT_EQ(next(), "info");
        EXPECT_EQ(heard.filter("50 100100").size(), lostAnswers ? 2 : 1);
        EXPECT_TRUE(legacyCore().isCheckedDeviceCommandFormat(Cmd::GetDeviceInfo));
    }
    const DezErezo0_CmdTempData& record = DezErezo0_CmdTempData::sharedInstance();
    EXPECT_EQ(record.productName, "DezErezo");
    replug(old, old);
    EXPECT_EQ(record.commandFormat, DezErezo0Controller::CommandFormat::Unchecked);
    EXPECT_EQ(record.productName, "");
}

TEST(LegacyValues, AmountIsPackedOrRefused) {
    const QString error = "GlobalEmvEnum_ErrorType_InvalidInput_";
    const std::tuple<const char*, const char*, const char*, int, QString> cases[] = {
        {"10", "5", "156", 90, "000000001000000000000500015602"},
        {"12.5", "", "048", 94, "000000012500000000000000004814"},
        {"12,34", "", "156", 88, "000000001234000000000000015604"},
        {"0", "7", "392", 89, "000000000000000000000000039208"},
        {"1", "", "392", 7, "0000000000010000000000000392FF"},
        {"1", "", "156", 91, "idle " + error + "NoAcceptAmountForThisTransactionType"},
        {"1", "", "9999", 88, "idle : Do not support currency code: '9999'."},
        {"1,2.3", "", "048", 88, "idle " + error + "InvalidDataFormat: Only accept one '.' or ','."},
        {"1000000000000", "", "392", 88, "idle " + error + "InputValueOutOfRange"},
        {"100000000000", "", "156", 88, error + "InputValueOutOfRange: Invalid amount."},
        {"0", "", "156", 88, error + "InputValueOutOfRange: Amount must be larger than zero."},
        {"9999999999.99", "1", "156", 90, error + "InputValueOutOfRange: Invalid amount + cashback."},
    };
    for (const auto& [amount, cashback, currency, type, expected] : cases) {
        const AmountInput input = {amount, cashback, currency, {}, type};
        const auto refusal = amountRefusal(input);
        EXPECT_EQ(
            refusal ? (refusal->setsIdle ? "idle " : "") + refusal->message : hexText(getAmountCommandData(input)),
            expected);
    }
}

TEST(LegacyValues, AmountInMinorUnitsIsTwelveDigits) {
    const std::tuple<double, int, const char*> cases[] = {
        {12.5, 156, "000000001250"},
        {12.5, 48, "000000012500"},
        {12.6, 392, "000000000013"},
        {12.5, 9999, "000000001250"},
    };
    for (const auto& [amount, currency, digits] : cases)
        EXPECT_EQ(appendLeadingZeroForSetAmount(amount, currency), digits) << currency;
}

TEST(LegacyValues, PaperSignatureProbeOnlyReadsTheCvmResults) {
    LogCapture log;
    DezErezo0Controller::test_checkPaperSignatureRequired();
    EXPECT_THAT(log.text().toStdString(), testing::HasSubstr("DezErezoLog_CVM \"1E\""));
    log.clear();
    DezErezo0Controller::checkPaperSignatureRequired("9F3400");
    EXPECT_THAT(log.text().toStdString(), testing::HasSubstr("DezErezoLog_CVM \"\""));
}

TEST(LegacyValues, DeviceInformationGrowsWithTheFirmware) {
    const auto info = [](ByteView version, ByteView more) {
        return parseDeviceInfo(concat("EE 0C 0104 0205"_hex, version, "01 00 0FA0"_hex, more));
    };
    EXPECT_EQ(info("0901"_hex, {}), QVariantMap({{"firmwareVersion", "9.1.EE"},
                                                 {"hardwareVersion", "1.4"},
                                                 {"bootLoaderVersion", "2.05"},
                                                 {"isUsbConnected", true},
                                                 {"isCharging", false},
                                                 {"batteryLevel", "0.860"},
                                                 {"batteryPercentage", "0"},
                                                 {"isSupportedTrack1", true},
                                                 {"isSupportedTrack2", true},
                                                 {"isSupportedTrack3", false}}));
    EXPECT_FALSE(info("0803"_hex, {}));
    EXPECT_EQ(parseDeviceInfo("0000 0000 0000 0100 0001 4A38"_hex)->value("batteryPercentage"), "");

    const Bytes serial = concat(Bytes(9), Bytes(10, 0x20), "02 ABCD 7F"_hex);
    EXPECT_EQ(info("0802"_hex, concat('A', serial))->value("firmwareVersion"), "8.2A");
    EXPECT_EQ(info("0803"_hex, concat('A', serial))->value("firmwareVersion"), "8.3.A.7F");
    EXPECT_EQ(info("0803"_hex, concat('J', serial))->value("firmwareVersion"), "8.3.J");
    EXPECT_EQ(info("0803"_hex, concat('A', serial))->value("csn"), "ABCD");
}

TEST(LegacyValues, KeySerialsAndTheirOptionalEnd) {
    const Bytes keys = concat("888888 00000000000007"_hex, Bytes(10, 0x22), Bytes(10, 0x33), Bytes(12, 0x44));
    EXPECT_TRUE(parseKsn(ByteView(keys).first(41)).isEmpty());
    EXPECT_EQ(parseKsn(keys)["pinKsn"], "33330100000000000007");
    EXPECT_EQ(parseKsn(concat(keys, Bytes(9, 0x55)))["csn"], "");
    EXPECT_EQ(parseKsn(concat(keys, Bytes(10, 0x55), "02 66"_hex))["csn"], QString(20, '5'));
    EXPECT_EQ(parseKsn(concat(keys, Bytes(10, 0x55), "01 66"_hex))["csn"], "66");
}

TEST(LegacyValues, Format61Layouts) {
    EXPECT_FALSE(decodeFID61_EMV(QString(18, '0')));
    EXPECT_FALSE(decodeFID61_Track(QString(16, '0')));
    const QString trailer =
        "34393132"
        "A1A2A3A4"
        "B1B2";
    TextDict chip = *decodeFID61_EMV(
        "610000"
        "0002"
        "01020101"
        "E1E2"
        "C1"
        "D1"
        "F1"
        "9192"
        "303031" +
        trailer);
    TextDict track = *decodeFID61_Track(
        "610000"
        "000201010102"
        "2122"
        "31"
        "41"
        "51"
        "3632" +
        trailer);
    const auto values = [](const TextDict& dict, const QString& keys) {
        QStringList found;
        for (const QString& key : keys.split(' ')) found << dict[key];
        return found.join(' ');
    };
    EXPECT_EQ(values(chip, "encCardData encCardRandomNumber ksn encPan encPanRandomNumber panSequenceNumber"),
              "E1E2 C1 D1 F1 9192 001");
    EXPECT_EQ(values(track, "encTrack2 encTrack3 randomNumber ksn PAN expiryDate macData macRandomNumber formatID"),
              "2122 31 41 51 62 4912 A1A2A3A4 B1B2 61");
}

TEST(LegacyValues, EveryCommandNameEndsInItsId) {
    const CmdSetDict& commands = DezErezo0_FormatProtocol::GetCmdSetDict();
    EXPECT_EQ(commands.size(), 70);
    for (const QString& name : commands.keys())
        EXPECT_EQ(byteOf(*DezErezo0_FormatProtocol::getCmdIdByCmdName(name)), name.right(2).toInt(nullptr, 16));
    EXPECT_EQ(DezErezo0_FormatProtocol::getCmdNameByCmdID(Cmd::StartEmvResult), "kCmdSet_StartEMVResult_0x87");
}

}  // namespace
}  // namespace vantelo::zezov
