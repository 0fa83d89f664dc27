#include "platform/core/Random.h"
#include "tests/readers/aldun/BluetoothBench.h"

namespace vantelo::aldun {
namespace {

constexpr char kCut[] = "error -1 数据长度错误";

struct AldunReplies : BluetoothBench {
    AldunReplies() { open(); }

    Events eventsOf(std::uint16_t command, std::uint8_t status, ByteView data = {}) {
        reader.answer(command, status, data);
        return screen.heard();
    }

    // The given fields of a good reply's record, in hexadecimal.
    QString fields(std::uint16_t command, ByteView data, std::initializer_list<Field RetData::*> wanted) {
        screen.record = {};
        eventsOf(command, 0, data);
        QStringList texts;
        for (const auto field : wanted) texts.append((screen.record.*field).hex(HexCase::Upper));
        return texts.join(' ');
    }
};

TEST_F(AldunReplies, EachReplyAndStatusReachesItsCallback) {
    const struct {
        std::uint16_t command;
        std::uint8_t status;
        Bytes data;
        Events events;
    } cases[] = {
        {0x0200, 0x00, "ABCD 56312E30000000"_hex, {"ksn abcd", "version V1.0"}},
        {0x0200, 0x00, "ABCD"_hex, {kCut}},
        {0x0200, 0xF2, {}, {"record 0200 F2"}},
        {0x0221, 0x00, {}, {"initialised", "busy"}},
        {0x0221, 0xFC, {}, {"busy"}},
        {0x0204, 0x00, "AB"_hex, {"encrypted ab", "record 0204 00"}},
        {0x0204, 0x87, "AB"_hex, {"record 0204 87"}},
        {0x0222, 0x00, "AB"_hex, {"decrypted ab", "record 0222 00"}},
        {0x0220, 0x00, "AB"_hex, {"record 0220 00", "pin ab"}},
        {0x0207, 0x00, Bytes(7), {kCut}},
        {0x0280, 0x86, {}, {"record 0280 86"}},
        {0x0293, 0x80, {}, {"waiting"}},
        {0x0293, 0x81, {}, {"timeout"}},
        {0x091B, 0x00, "1A 00 00 00"_hex, {"kind 1", "record 091B 00"}},
        {0x091B, 0x00, "10 00 40 00 01 90"_hex, {"kind 10", kCut}},
        {0x091B, 0x00, {}, {kCut}},
        {0x091B, 0xF2, {}, {"kind -1"}},
        {0x091B, 0x87, {}, {"kind 135"}},
        {0x0922, 0xF2, {}, {"param -2"}},
        {0x0922, 0x87, {}, {"param -1"}},
        {0x0923, 0x00, "01 01 AA BBCC"_hex, {"chip 1 aa bbcc"}},
        {0x0923, 0x00, {}, {"chip 0"}},
        {0x0923, 0x00, "01 05 AA"_hex, {kCut}},
        {0x0923, 0x86, {}, {"chip -1"}},
        {0x0923, 0xF2, {}, {"chip -2"}},
        {0x0923, 0xFC, {}, {"chip -3"}},
        {0x0923, 0x33, {}, {"record 0923 33"}},
        {0x02A0, 0x86, {}, {"record 02A0 86"}},
        {0x02A0, 0x81, {}, {"record 02A0 81"}},
        {0x02A0, 0xF2, {}, {}},
    };
    for (const auto& [command, status, data, events] : cases)
        EXPECT_EQ(eventsOf(command, status, data), events) << std::hex << command << ' ' << +status;

    reader.notify(reader.kNotify, "6D 0002 0002 6D"_hex);
    EXPECT_EQ(screen.heard(), Events());
}

TEST_F(AldunReplies, DataReachTheirFields) {
    using R = RetData;
    const Bytes eighteen = "0102030405060708 11121314151617181920"_hex;
    EXPECT_EQ(fields(0x0301, "1122 FFFF 33"_hex, {&R::TrackA, &R::TrackB, &R::trackPlaintext}), "1122 33 1122FFFF33");
    EXPECT_EQ(fields(0x0207, "AA 0102030405060708"_hex, {&R::trackEncryption, &R::pan}), "AA 0102030405060708");
    EXPECT_EQ(fields(0x0212, "01 AA 02 BBCC"_hex, {&R::vendor, &R::terid}), "AA BBCC");
    EXPECT_EQ(fields(0x0280, eighteen, {&R::psamno, &R::hardSerialNo}), "0102030405060708 11121314151617181920");
    EXPECT_EQ(fields(0x0936, eighteen, {&R::storedData}), "11121314151617181920");
    EXPECT_EQ(fields(0x0206, "AA"_hex, {&R::mac, &R::macCopy}), "AA AA");
    EXPECT_TRUE(screen.record.macOk);
    EXPECT_EQ(fields(0x02FF, "07 AA"_hex, {&R::Return_orders}).left(2), "AA");
    EXPECT_EQ(screen.record.Return_orders.len(), 2);

    // What does not fit its field is cut to it, and the fields behind it are read all the same.
    EXPECT_EQ(fields(0x0204, Bytes(101, 0xAB), {&R::desResult}), QString("AB").repeated(100));
    EXPECT_EQ(eventsOf(0x0923, 0, concat("07 15"_hex, Bytes(21, 0xAB), "EE"_hex)),
              Events{"chip 7 " + QString("ab").repeated(20).toStdString() + " ee"});
    EXPECT_EQ(fields(0x0934, Bytes(1015, 0xAB), {&R::savedParam}), QString("AB").repeated(1015));
    EXPECT_EQ(screen.record.readbuf.len(), 1024);

    EXPECT_EQ(
        fields(0x091B, "06 00 59 00 01AA 01BB 01CC 03 9000DD 0A"_hex, {&R::ksn, &R::bleVer, &R::bleMac, &R::psamno}),
        "AA BB CC DD");
    EXPECT_TRUE(screen.record.capability1 && screen.record.capability3 && !screen.record.capability0);
    EXPECT_EQ(fields(0x091B, "06 00 40 00 03 6A82DD 01"_hex, {&R::psamno}), "");
    EXPECT_TRUE(screen.record.capability0 && screen.record.psamno.len() == 1);

    facade.Request_ExtCtrlConOper(1, 0, 0, 0, 0, {}, {}, {}, 9);
    screen.heard();
    EXPECT_EQ(fields(0x0293, "08 01AA 01BB 01CC 00"_hex, {&R::cardEncryption, &R::trackEncryption, &R::pin}),
              "AA BB CC");
    EXPECT_EQ(fields(0x0293, "20 01BB 00 00 01DD 01EE"_hex, {&R::trackPlaintext, &R::hardSerialNo, &R::mac}),
              "BB DD EE");

    const auto cipher = facade.getEn23CiDao("6D000000020700 0001 AA 0102030405060708 01 BB 00"_hex).value();
    EXPECT_EQ(concat(cipher.cdbuf, cipher.rand), "AABB"_hex);
    EXPECT_EQ(facade.GetEnPinData("6D000000020500 0080 AA"_hex), Bytes());
    EXPECT_FALSE(facade.GetExtKsnRetData());
}

TEST_F(AldunReplies, CardLayoutFollowsCustomerAndFlags) {
    const Bytes rest = "31323334 02 3632 01 EE"_hex;  // Expiry date, number and KSN.
    const struct {
        int customer;
        Bytes start;
        std::string tracksLengthsAndRandom;
    } cases[] = {
        {36, "A8 0000 00 00 04 AABBCCDD 00 02 02 00 03 01"_hex, "AABC 0,3,1 "},
        {36, "A0 0000 00 00 04 AABBCCDD 00 02"_hex, "AABBCCDD 0,0,0 "},
        {36, "A0 0000 02 00 02 AABB 01 77 010203"_hex, "AABB 1,2,3 77"},
        {36, "30 0000 00 00 02 AABB"_hex, "AABB 0,0,0 "},
        {1, "20 0000 02 00 04 AABBCCDD 00 02 02 00 03 01"_hex, "AABBCCDD 0,3,1 "},
        {0, "A9 0000 00 00 05 AA01020304 010203 040506"_hex, "AA 4,5,6 01020304"},
        {0, "20 0000 00 00 09 AA0102030405060708"_hex, "AA 0,0,0 0102030405060708"},
        {0, "20 0000 00 00 02 AABB"_hex, kCut},
        // Cuts longer than their blocks keep the blocks whole, and a random number longer than its field is cut.
        {36, "A8 0000 00 00 04 AABBCCDD 00 02 02 00 05 00"_hex, "AABB 0,5,0 "},
        {36, "A8 0000 00 00 04 AABBCCDD 00 02 02 00 04 05"_hex, "AABBCCDD 0,4,5 "},
        {36, concat("20 0000 02 00 00 15"_hex, Bytes(21, 0x77)), " 0,0,0 " + std::string(40, '7')},
    };
    for (const auto& [customer, start, expected] : cases) {
        facade.setCustomer(customer);
        const std::string event = eventsOf(0x02A0, 0, concat(start, rest)).at(0);
        const DecodedCard& card = screen.card;
        const QString lengths =
            QString::asprintf(" %d,%d,%d ", card.track1Length, card.track2Length, card.track3Length);
        EXPECT_EQ(event == "card 0" ? (card.encTracks + lengths + card.randomNumber).toStdString() : event, expected);
        EXPECT_EQ(card.expiryDate + card.cardNumber + card.ksn + card.pan + card.mac, "123462EE") << expected;
    }
}

TEST_F(AldunReplies, OtherDeviceKindsGetTheCardInTheRecord) {
    using R = RetData;
    facade.setDeviceKind(5);
    facade.stat_DezErezor({.mode = 1, .CtrlMode = "00000004"_hex});
    screen.heard();
    const Bytes chip =
        "82 38 44 00 01  00 01E1 0139  0E AABB 0102030405060708  00 010203 31323334 0177 0188 "
        "0000 0101 420300 0001 55  01A5 01B5  00 1112131415161718"_hex;
    EXPECT_EQ(fields(0x02A0, chip,
                     {&R::cardEncryption, &R::cardPlaintext, &R::trackEncryption, &R::carddate, &R::rand, &R::pin,
                      &R::data55, &R::psamno, &R::hardSerialNo, &R::mac}),
              "E1 39 AABB 31323334 77 88 55 A5 B5 1112131415161718");
    EXPECT_EQ(screen.record.track3Len, 3);

    facade.setCustomer(1);
    facade.stat_DezErezor({.mode = 2, .CtrlMode = Bytes(4)});
    screen.heard();
    EXPECT_EQ(
        fields(0x02A0, "A0 00 10 00 00 0139 04 AABBCCDD 0000 02 02 0000 03 01"_hex, {&R::cardno, &R::trackEncryption}),
        "39 AABC00");
}

TEST_F(AldunReplies, RandomBytesGiveNoCardData) {
    using testing::StartsWith;
    constexpr std::size_t kLongestFrame = 0xFFFF + 4;
    for (int round = 0; round < 300; ++round) {
        reader.notifyInPieces(reader.kNotify, concat("6D 00"_hex, Random::bytes(Random::below(300).value()).value()));
        // No frame of its own, and longer than any that the noise may have begun.
        reader.notify(reader.kNotify, Bytes(kLongestFrame + 1));
        EXPECT_THAT(screen.heard(), testing::Each(StartsWith("error -1")));
        reader.answer(0x02A0, 0, concat("8A000000 01"_hex, Random::bytes(Random::below(200).value()).value()));
        EXPECT_THAT(screen.heard(), testing::ElementsAre(StartsWith("error -1"))) << round;
    }
}

}  // namespace
}  // namespace vantelo::aldun
