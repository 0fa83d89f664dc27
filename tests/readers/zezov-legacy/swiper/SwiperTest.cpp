#include "platform/core/QtBytes.h"
#include "platform/core/Random.h"
#include "platform/devices/AppState.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-legacy/swiper/SwiperCardData.h"
#include "readers/zezov-legacy/swiper/ZAdirudController.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "sandbox/readers/zezov/ZezovFrames.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "sandbox/readers/zezov/ZezovSwiper.h"
#include "sandbox/wire/Ciphers.h"
#include "tests/support/LogCapture.h"

namespace vantelo::zezov {
namespace {

using namespace sandbox;
using testing::ElementsAre;
using testing::IsEmpty;
using State = ZAdirudController::State;

const auto crc = withZezovCrc8;

QString describe(const QVariantMap& values) {
    QStringList entries;
    for (const auto& [key, value] : values.asKeyValueRange()) entries << key + u'=' + value.toString();
    return entries.join(u' ');
}

struct Screen : ZAdirudControllerDelegate {
    void note(const QString& event) { events << event; }

    void onWaitingForDevice() override { note("device?"); }
    void onNoDeviceDetected() override { note("no device"); }
    void onDeviceUnplugged() override { note("unplugged"); }
    void onInterrupted() override { note("interrupted"); }
    void onIllegalStateError() override { note("busy"); }
    void onTimeout() override { note("timeout"); }
    void onError(int code, const QString& message) override { note(QString::number(code) + u' ' + message); }
    void onWaitingForCardSwipe() override { note("swipe?"); }
    void onCardSwipeDetected() override { note("swiped"); }
    void onDecodingStart() override { note("decoding"); }
    void onDecodeError(SwipeDecodeError error) override { note("decode error " + QString::number(int(error))); }
    void onDecodeCompleted(const QVariantMap& cardData) override {
        note("card");
        card = cardData;
    }
    void onDecodeCompleted_C3(const SwipedCard& swiped) override {
        note("card " + swiped.ksn + u' ' + QString::number(swiped.track3Length));
    }
    void onWaitingForPinEntry() override { note("PIN?"); }
    void onPinEntryDetected(PinKey key) override { note("key " + QString::number(int(key))); }
    void onEPBDetected() override { note("EPB"); }
    void onPinInputCompleted(const QVariantMap& pinData) override { note(describe(pinData)); }
    void onReturnEPBFromDiDUZ(const QString& value) override { note("DiDUZ " + value); }
    void onEncryptDataCompleted(const QVariantMap& result) override { note(describe(result)); }
    void onApduResponseReceived(const QString& response) override { note(response); }
    void onBatchApduResponseReceived(const QMap<int, QString>& responses) override {
        for (const auto& [key, response] : responses.asKeyValueRange()) note(QString::number(key) + u':' + response);
    }
    void onGetKsnCompleted(const QString& ksn) override { note(ksn); }
    void onGetFirmwareVersionCompleted(const QString& version) override { note(version); }
    void onGetBatteryVoltageCompleted(const QString& volts) override { note(volts); }
    void onSetMasterKeyCompleted(bool isSuccess) override { note(isSuccess ? "key set" : "key refused"); }

    QStringList events;
    QVariantMap card;
};

struct Phone {
    Phone() { devices() = {.appState = &appState, .audioJack = &jack}; }

    AppState appState;
    SandboxAudioJack jack;
};

struct Swiper : Phone, testing::Test {
    Swiper() {
        reader.setPresent(true);
        core.setDelegate(&screen);
    }

    // What the screen hears of within that time.
    QString heard(Duration time = 1500ms) {
        runFor(time);
        return std::exchange(screen.events, {}).join(", ");
    }
    void receive(ByteView frame) { GA_GenericAudioController::sharedController().validateSignalResult(frame); }
    WorkingKeys keysFor(const Bytes& key) const {
        return {1, 16, {hexText(encryptEcb(reader.masterKey, key))}, {hexText(encryptEcb(key, Bytes(8))).left(8)}};
    }
    // The random number of a packet without one is the end of its KSN.
    std::optional<std::string> track2() const {
        return openZezovTrack(screen.card["encTracks"].toString().toStdString(), toHex(ByteView(reader.ksn).last(8)));
    }

    ZezovSwiper reader{jack};
    Screen screen;
    ZAdirudController& core = ZAdirudController::sharedController();
};

// A packet whose parts each hold one recognisable byte, unless they are given.
Bytes packetOf(std::uint8_t id, std::map<FormatPart, Bytes> given = {}) {
    using enum FormatPart;
    given.insert({{FormatID, {id}},
                  {LengthOfPan, {16}},
                  {ExpiryDate_YYMM, "2705"_hex},
                  {Track1Length, {70}},
                  {Track2Length, {37}},
                  {Track3Length, {9}},
                  {PAN, "6225750000368155FFFF"_hex}});
    Bytes packet;
    for (const auto& [part, length] : ZAdirud_FormatProtocol::GetArrFormatIdComponentDescAndLength(id)) {
        Bytes field = given[part];
        field.resize(length, part == KSN ? 0x4B : 'A');
        if (part != Checksum) append(packet, field);
    }
    return crc(packet);
}

// Format 0x61 carries a message in a field of 143 bytes.
Bytes packet61(const Bytes& message) {
    const Bytes head = concat(0x61, message.size(), message);
    return concat(head, Bytes(143 - message.size()), zezovCrc8(head));
}

QVariantMap cardOf(ByteView packet, const ZAdirudSettings& settings = {}) {
    return std::get<SwiperCardData>(decodeSwiperCardData(packet, settings, false)).values;
}

TEST(SwiperFormats, EveryLayoutDecodesAndRejectsDamage) {
    struct Row {
        Bytes ids;
        std::size_t size;
        const char* maskedPan;
        // In characters; -1 for an absent key.
        int encTracks, ksn;
        const char* otherKeys;
    };
    const char *masked = "414141XXXXXX4141", *whole = "6225750000368155";
    const Row rows[] = {
        {"31"_hex, 176, masked, 256, 20, "cardHolderName"},
        {"32 36 37 38"_hex, 168, masked, 240, 20, "cardHolderName"},
        {"33"_hex, 127, masked, 160, 20, "cardHolderName"},
        {"34 48"_hex, 174, masked, 304, 20, "cardHolderName"},
        {"35"_hex, 61, masked, 80, 20, "cardHolderName"},
        {"39"_hex, 188, masked, 304, 32, "cardHolderName randomNumber"},
        {"40"_hex, 179, whole, 304, 20, "cardHolderName"},
        {"41"_hex, 193, whole, 64, 16, "cardHolderName"},
        {"42"_hex, 173, whole, 240, 20, "cardHolderName"},
        {"43"_hex, 109, whole, 48, 24, "cardHolderName mac"},
        {"44"_hex, 99, whole, 144, 20, "cardHolderName"},
        {"46"_hex, 183, whole, -1, 20, "encTrack2 encTrack3 randomNumber"},
        {"47"_hex, 169, whole, -1, -1, "cardHolderName encTrack2 encTrack3"},
        {"50"_hex, 201, whole, 304, 32, "randomNumber"},
        {"51"_hex, 112, "4141XXXXXXXX4141", 128, 20, "cardHolderName epb ksnForEPB partialTrack"},
        {"52 57"_hex, 170, masked, 240, 20, "cardHolderName"},
        {"53"_hex, 75, nullptr, 144, -1, ""},
        {"55"_hex, 193, whole, -1, 32, "cardHolderName encTrack2 encTrack3 encWorkingKey"},
        {"56 58"_hex, 176, masked, 304, 20, "cardHolderName"},
        {"59"_hex, 184, masked, 320, 20, "cardHolderName"},
        {"61"_hex, 146, masked, 168, 36, "finalMessage mac randomNumber"},
        {"64"_hex, 116, masked, -1, -1, "encTrack2 encTrack3 iccNo psamNo randomNumber terminalNo"},
    };
    // Format 0x61 has a layout on record, but a reader sends it as a message with the lengths of its fields in front.
    const Bytes message61 = concat("000000 26 25 09 04 12 10"_hex, Bytes(84 + 4, 'A'), Bytes(18, 0x4B), asBytes(masked),
                                   asBytes("0527"), Bytes(8, 'A'));
    EXPECT_EQ(packetOf(0x61).size(), 116U);
    EXPECT_EQ(ZAdirud_FormatProtocol::GetCmdSetDict().size(), 59);
    for (const Row& row : rows) {
        for (const std::uint8_t id : row.ids) {
            SCOPED_TRACE(toHex(Bytes{id}));
            EXPECT_EQ(ZAdirud_FormatProtocol::getCmdNameByCmdID(id), "kFormatID_0x" + hexText(Bytes{id}));
            Bytes packet = id == 0x61 ? packet61(message61) : packetOf(id);
            ASSERT_EQ(packet.size(), row.size);
            QVariantMap card = cardOf(packet);
            const auto sizeOf = [&](const char* key) {
                return card.contains(key) ? card.take(key).toString().size() : -1;
            };
            EXPECT_EQ(card.take("formatID").toString(), hexText(Bytes{id}));
            EXPECT_EQ(card.take("maskedPAN").toString(), row.maskedPan);
            EXPECT_EQ(card.take("expiryDate").toString(), row.maskedPan ? "0527" : "");
            EXPECT_EQ(sizeOf("encTracks"), row.encTracks);
            EXPECT_EQ(sizeOf("ksn"), row.ksn);
            for (const char* key : {"track1Length", "track2Length", "track3Length"})
                EXPECT_EQ(card.remove(key), row.maskedPan != nullptr);
            EXPECT_EQ(card.keys().join(u' '), row.otherKeys);

            packet[2 + Random::below(packet.size() - 2).value()] ^= 0x10;
            EXPECT_EQ(std::get<SwipeDecodeError>(decodeSwiperCardData(packet, {}, false)), SwipeDecodeError::Crc);
            packet.pop_back();
            EXPECT_EQ(std::get<SwipeDecodeError>(decodeSwiperCardData(packet, {}, false)),
                      SwipeDecodeError::Communication);
        }
    }
}

TEST(SwiperFormats, FieldsAreCutAndTrimmedByTheirFormat) {
    using enum FormatPart;
    const auto name = [](std::string_view text) {
        return std::map<FormatPart, Bytes>{{BytesAfterFirstCaretSymbol, toBytes(asBytes(text))}};
    };
    const std::tuple<Bytes, const char*, QString> cases[] = {
        {packetOf(0x31, name("LI LEI ^")), "cardHolderName", "LI LEI"},
        {packetOf(0x31, name("SMITH/JOHN^")), "cardHolderName", "SMITH/JOHN"},
        {packetOf(0x31, name("X^")), "cardHolderName", "X^" + QString(24, u'A')},
        {packetOf(0x31, name("^")), "cardHolderName", u'^' + QString(25, u'A')},
        {packetOf(0x31, {{LengthOfPan, {9}}}), "maskedPAN", "4141414141"},
        {packetOf(0x40, {{LengthOfPan, {0}}}), "maskedPAN", ""},
        {packetOf(0x40, {{ExpiryDate_YYMM, Bytes(2)}}), "expiryDate", ""},
        {packetOf(0x40, {{Track2Length, {0}}, {Track3Length, {0}}}), "encTracks", ""},
        {packetOf(0x40), "ksn", QString("4b").repeated(10)},
        {packetOf(0x46), "encTrack3", QString(14, u'A')},
        {packetOf(0x46, {{Track2Length, {255}}}), "encTrack2", QString(40, u'A')},
        {packetOf(0x47), "encTrack2", QString("41").repeated(40)},
        {packetOf(0x47, {{Track3Length, {255}}}), "encTrack3", ""},
    };
    for (const auto& [packet, key, value] : cases)
        EXPECT_EQ(cardOf(packet).value(key, "absent").toString(), value) << key;

    QVariantMap card =
        cardOf(packet61(concat("000000 00 02 00 01 13 02 ABCD 77"_hex, Bytes(19, 0x4B), asBytes("6x4912"), 0x99)));
    card.remove("finalMessage");
    EXPECT_EQ(describe(card), "encTracks=ABCD expiryDate=4912 formatID=61 ksn=" + QString("4B").repeated(18) +
                                  " mac=99 maskedPAN=6X randomNumber=77 track1Length=0 track2Length=2 track3Length=0");

    const std::pair<Bytes, SwipeDecodeError> faults[] = {
        {concat(0x31, Bytes(20), "010203"_hex), SwipeDecodeError::SwipeFailed},
        {packetOf(0x40, {{Track2Length, {255}}}), SwipeDecodeError::Track2Length},
        {packetOf(0x40, {{Track3Length, {0}}}), SwipeDecodeError::Track3Length},
        {packet61(Bytes(8)), SwipeDecodeError::Communication},
        {packet61(concat("000000 00 00 00 00 11 00"_hex, Bytes(40))), SwipeDecodeError::Communication},
    };
    for (const auto& [packet, error] : faults)
        EXPECT_EQ(
            std::get<SwipeDecodeError>(decodeSwiperCardData(packet, {.isEnableTrackLengthDecodeError = true}, false)),
            error);
}

TEST_F(Swiper, APinPadSwipeRunsToneCardKeysAndPinBlock) {
    const LogCapture log;
    const Card& card = cards::debitStripe;
    core.startZAdirudWithPinEntry();
    EXPECT_EQ(heard(), "device?, swipe?");
    reader.swipe(card);
    EXPECT_EQ(heard(), "swiped, decoding, PIN?");
    reader.enterPin("8642");
    EXPECT_EQ(heard(), "key 0, key 0, key 0, key 0, key 4, EPB, card");
    EXPECT_EQ(screen.card["cardHolderName"].toString(), "ZHANG SAN");
    EXPECT_EQ(track2(), card.track2());
    EXPECT_EQ(reader.openPinBlock(fromHexText(screen.card["epb"].toString()).value(), card.pan), "8642");
    EXPECT_FALSE(log.reveals(screen.card["epb"].toString().toStdString()));

    // The next customer's PIN block does not come with this card.
    core.startPINEntry();
    heard();
    reader.enterPin("1234");
    heard();
    EXPECT_EQ(screen.card.keys(), (QStringList{"epb", "ksnForEPB"}));
}

TEST_F(Swiper, ThePinCanBeNeedlessBypassedCancelledOrNeverTyped) {
    const auto swipeThen = [&](const Card& card, const Work& atThePad) {
        core.startZAdirudWithPinEntry();
        heard();
        reader.swipe(card);
        const QString events = heard();
        atThePad();
        return events + " / " + heard(31s);
    };
    EXPECT_EQ(swipeThen(cards::creditStripe, [] {}), "swiped, decoding, card / ");
    EXPECT_EQ(swipeThen(cards::debitStripe, [&] { reader.enterPin(""); }), "swiped, decoding, PIN? / key 5, card");
    EXPECT_EQ(track2(), cards::debitStripe.track2());
    EXPECT_EQ(swipeThen(cards::debitStripe, [&] { reader.pressCancel(); }), "swiped, decoding, PIN? / key 2");
    EXPECT_EQ(swipeThen(cards::debitStripe, [] {}), "swiped, decoding, PIN? / timeout");

    // Nor does a card whose PIN never came go with the next customer's PIN block.
    core.startPINEntry();
    heard();
    reader.enterPin("1234");
    heard();
    EXPECT_EQ(screen.card.keys(), (QStringList{"epb", "ksnForEPB"}));
}

TEST_F(Swiper, SwipesWithWorkingKeysNeedTheRightKeysAndLeaveNoTimer) {
    WorkingKeys keys = keysFor(Random::bytes(16).value());
    core.startZAdirud(keys);
    EXPECT_EQ(heard(), "device?, swipe?");
    reader.swipe(cards::debitStripe);
    EXPECT_EQ(heard(40s), "swiped, decoding, card");
    EXPECT_EQ(screen.card["PAN"].toString().toStdString(), cards::debitStripe.pan);
    EXPECT_EQ(screen.card["serviceCode"].toString(), "101");
    EXPECT_FALSE(screen.card.contains("cardholderName"));

    core.startZAdirudWithPinEntry(keys);
    heard();
    reader.swipe(cards::debitStripe);
    EXPECT_EQ(heard(40s), "swiped, decoding, card");

    core.startZAdirud("12.5", keys);
    EXPECT_EQ(heard(31s), "device?, swipe?");
    EXPECT_EQ(heard(1s), "timeout");

    keys.kcvOfWorkingKeys = QStringList{"00000000"};
    core.startZAdirud(keys);
    EXPECT_EQ(heard(), "device?, -6 ERROR_INVALID_WORKING_KEYS");
}

TEST_F(Swiper, CommandsReachTheReaderAndTheirAnswersTheScreen) {
    reader.insert(cards::debitChip);
    const QString select = "00A4040008A000000333010101", selected = "6F0A8408A0000003330101019000";
    const QString time = "20260615100000";
    const std::tuple<Work, QString, QString> cases[] = {
        {[&] { core.getFirmwareVersion(); }, "00", "device?, 2.1.7.2015ABCD"},
        {[&] { core.isDeviceHere(); }, "00", "device?"},
        {[&] { core.getBatteryVoltage(); }, "09", "device?, 3.950"},
        {[&] { core.getZAdirudKsn(); }, "02", "device?, ffff2015000003e00001"},
        {[&] { core.startZAdirud(); }, "0700", "device?, swipe?"},
        {[&] { core.startZAdirud("0102", "AB"); }, "1C0102AB", "device?, swipe?"},
        {[&] { core.startZAdirud("12.5", WorkingKeys{.keyLength = 8}); }, "1EFFFF12500800", "device?, swipe?"},
        {[&] { core.startZAdirud("999999.99", WorkingKeys()); }, "1E999999990000", "device?, swipe?"},
        {[&] { core.startPINEntry(7); }, "1000", "device?, PIN?"},
        {[&] { core.setKey(3); }, "2303", "device?, key set"},
        {[&] { core.setMasterKey("00", 24); }, "1F00", "device?, key refused"},
        {[&] { core.exchangeAPDU(select); }, "1B000D" + select, "device?, " + selected},
        {[&] {
             core.batchExchangeAPDU({{7, {"1", time, "00B20101"}}, {2, {"01", time, select}}});
         },
         "21000C01" + time + "00B20101", "device?, 2:" + selected + ", 7:6D00"},
    };
    for (const auto& [operation, command, events] : cases) {
        operation();
        EXPECT_EQ(heard(1900ms), events);
        EXPECT_EQ(hexText(reader.commands.back()), command);
        core.stopZAdirud();
        heard(0s);
    }
}

TEST_F(Swiper, GenericCommandsLoadAKeyAndEncipherData) {
    const Bytes newKey = Random::bytes(16).value();
    core.setMasterKey(keysFor(newKey));
    EXPECT_EQ(heard(), "device?, key set");
    EXPECT_EQ(reader.masterKey, newKey);

    // Each length of padding, and a record with a long length.
    for (const std::size_t size : {1, 2, 3, 4, 5, 6, 7, 8, 128}) {
        const Bytes data = Random::bytes(size).value();
        core.encryptDataWithSettings({4, 5, 0, 3, {}, {}, {}, 1, hexText(data)});
        const Bytes sessionKey = diversify(newKey, ByteView(reader.ksn).last(8));
        EXPECT_EQ(heard(2s), "device?, encData=" + hexText(encryptCbc(sessionKey, padded(data))));
        EXPECT_EQ(reader.commands.back(), concat("22 0002 0104 05060103"_hex, tlv(0x04, data), "08 01 02"_hex));
    }
    reader.faults.refuse = 1;
    core.encryptData("0102");
    EXPECT_EQ(heard(), "device?, -15 ERROR_FAIL_TO_ENCRYPT_DATA - 0231");
}

TEST_F(Swiper, BadInputIsRefusedAndNothingIsSent) {
    const QString invalid = "-12 ERROR_INVALID_INPUT_DATA", badKeys = "-8 ERROR_WORKING_KEYS_INPUT_ERROR";
    const auto amount = [&](const char* text) { return [=, this] { core.startZAdirud(text, WorkingKeys()); }; };
    const auto encrypt = [&](EncryptionSettings settings) {
        return [=, this] { core.encryptDataWithSettings(settings); };
    };
    const std::pair<Work, QString> cases[] = {
        {amount("1,000"), invalid + " - Invalid amount format 1."},
        {amount("1.005"), invalid + " - Invalid amount format 1."},
        {amount("-1"), invalid + " - Amount is not numerical."},
        {amount("1234567.89"), invalid + " - Amount out of range 1."},
        {amount("1000000"), invalid + " - Amount out of range 2."},
        {amount("0"), invalid + " - Amount out of range 2."},
        {[&] { core.startZAdirud(WorkingKeys{-1}); }, badKeys},
        {[&] {
             core.startZAdirud(WorkingKeys{1, 0, {"00"}, {}});
         },
         badKeys},
        {[&] {
             core.startZAdirudWithPinEntry({0, 12});
         },
         badKeys},
        {[&] { core.startZAdirudWithRandomNumber(""); }, invalid + ": Random number is null."},
        {[&] { core.setMasterKey("00", 41); }, invalid},
        {[&] {
             core.setMasterKey({1, 1, {"00"}, {"000000"}});
         },
         invalid + ": Invalid encWorkingKeys[0], must be 8/16/24 bytes"},
        {[&] { core.encryptData("012"); }, invalid + ": Invalid hex format."},
        {[&] { core.encryptData(QString(2 * 254, u'0')); }, invalid},
        {[&] { core.encryptData(QString(30, u'0'), ""); }, invalid + ": Wrong data length."},
        {encrypt({0}), invalid + ": Require encryptionKeySource."},
        {encrypt({4, 0, 0}), invalid + ": Invalid macLength 1."},
        {encrypt({0, 4, 0}), invalid + ": Invalid encWorkingKey length, must be 8 bytes"},
        {encrypt({2, 0, 0, {}, {}, {}, {}, 0, "00", QString(16, u'0')}), invalid + ": Invalid initialVector 2"},
        {[&] {
             core.batchExchangeAPDU({{1, {"001", "", "00"}}});
         },
         invalid + ": Length of encryptKeyIdex is larger than 2."},
    };
    for (const auto& [operation, error] : cases) {
        operation();
        EXPECT_EQ(heard(), error);
    }
    EXPECT_THAT(reader.commands, IsEmpty());
}

TEST_F(Swiper, EveryCommandToASilentReaderEnds) {
    reader.faults.silent = true;
    const std::tuple<Work, Duration, QString> cases[] = {
        {[&] { core.getFirmwareVersion(); }, 2s, "-4 ERROR_FAIL_TO_GET_FIRMWARE_VERSION"},
        {[&] { core.isDeviceHere(); }, 2s, ""},
        {[&] { core.startZAdirud(), core.isDeviceHere(); }, 2s, "-7 ERROR_WORKING_KEYS_RECEIVE_FAILED"},
        {[&] { core.startZAdirudWithPinEntry(); }, 17500ms, "timeout"},
        {[&] { core.setKey(1); }, 2s, "timeout"},
        {[&] { core.sendPINKeyLocation(1); }, 2s, "-1 Testing - Timeout for PIN location ack"},
        {[&] { core.setMasterKey(keysFor(Bytes(16))); }, 2s, "key refused"},
        {[&] {
             core.encryptDataWithSettings({0, 0, 0, {}, {}, {}, {}, 0, "00"});
         },
         15s, "-15 ERROR_FAIL_TO_ENCRYPT_DATA"},
        {[&] {
             core.batchExchangeAPDU({{1, {"", "", "00"}}});
         },
         3s, "-14 ERROR_FAIL_TO_RECEIVE_APDU_RESPONSE"},
        {[&] { core.setSettings({.isClientVariant4 = true}), core.getZAdirudKsn(); }, 3500ms,
         "-3 ERROR_FAIL_TO_GET_KSN"},
        {[&] { core.setKey(1); }, 3500ms, "timeout"},
        {[&] { core.sendPINKeyLocation(1); }, 3500ms, "-1 Testing - Timeout for PIN location ack"},
    };
    for (const auto& [operation, wait, report] : cases) {
        operation();
        heard(wait - 1ms);
        EXPECT_EQ(heard(1ms), report);
        EXPECT_EQ(core.getZAdirudControllerState(), State::Idle);
    }
}

TEST_F(Swiper, RepliesAreReadByTheirShape) {
    reader.faults.silent = true;
    const auto reply = [](const Bytes& head, const Bytes& data) { return crc(concat(head, data.size(), data)); };
    const auto generic = [](const Bytes& id, const Bytes& data) {
        return crc(concat("22 FF"_hex, bigEndian(data.size() + 3, 2), id, withZezovCheckByte(data)));
    };
    const QString malformed = "decode error 2", badBlock = "-1 ERROR - Invalid Data 99";
    const std::pair<Bytes, QString> cases[] = {
        {reply("01"_hex, {}), "-1 ERROR: NRC"},
        {reply("00"_hex, "01020300"_hex), "1.2.3"},
        {reply("00"_hex, "0102030405"_hex), "0102030405"},
        {reply("00"_hex, "010203"_hex), malformed},
        {reply("09"_hex, "0F"_hex), malformed},
        {reply("1A"_hex, concat("01020304"_hex, Bytes(16))), "encData=" + QString(32, u'0') + " randomNumber=01020304"},
        {reply("1A"_hex, Bytes(21)), malformed},
        {reply("1A FF"_hex, "80 09 ABCD"_hex), "encData=ABCD"},
        {reply("21"_hex, "9000"_hex), malformed},
        {generic("0001"_hex, "02 01 AB"_hex), "DiDUZ AB"},
        {generic("0001"_hex, {}), malformed},
        {generic("0002"_hex, "02 81 01 AA 05 01 BB 07 02 CC"_hex), "=BB randomNumber=AA"},
        {generic("0002"_hex, "06 82 01"_hex), malformed},
        {generic("0003"_hex, {}), ""},
        {reply("F1"_hex, "01"_hex), malformed},
        {reply("F1"_hex, "0000"_hex), "-9 ERROR_FAIL_TO_START_PIN_ENTRY"},
        {reply("98"_hex, "10"_hex), "key 5"},
        {reply("98"_hex, "12"_hex), malformed},
        {reply("98"_hex, {}), malformed},
        {reply("99 FF"_hex, "F0 01 AB 0102030405060708 00 01 CD 06"_hex),
         "EPB, epb=0102030405060708 ksnForEPB=ab pinLength=6 randomNumber=CD"},
        {reply("99 FF"_hex, "C0 01 AB 01020304"_hex), badBlock},
        {reply("99"_hex, Bytes(19)), badBlock},
        {"F0"_hex, malformed},
        {"02 01 AA 00"_hex, "decode error 1"},
    };
    core.setSettings({.isClientVariant3 = true});
    for (const auto& [frame, events] : cases) {
        core.startPINEntry();
        heard(0s);
        receive(frame);
        EXPECT_EQ(heard(0s), events) << toHex(frame);
        EXPECT_EQ(core.getZAdirudControllerState() == State::Idle, !events.isEmpty());
        core.stopZAdirud();
    }
    for (const auto& [frame, events] :
         {std::pair("F0"_hex, "timeout"),
          {"FE"_hex, "decode error 1"},
          {"FF"_hex, "decode error 0"},
          {packetOf(0x58, {{FormatPart::Track3Length, {255}}}), "swiped, decoding, card 4b4b4b4b4b4b4b4b 0"}}) {
        core.startZAdirud();
        heard(0s);
        receive(frame);
        EXPECT_EQ(heard(0s), events);
    }
    core.getZAdirudKsn();
    receive("02 01 AA 00"_hex);
    receive(reply("09"_hex, "0FA0"_hex));
    EXPECT_EQ(heard(0s), "-3 ERROR_FAIL_TO_GET_KSN: CRC");
}

TEST_F(Swiper, KeyLocationsGoOneAtATimeDuringPinEntry) {
    core.startPINEntry();
    heard();
    reader.commands.clear();
    core.sendPINKeyLocation(1);
    core.sendPINKeyLocation(2);
    heard();
    core.sendPINKeyLocation(11);
    heard();
    core.sendPINKeyLocation(12);
    EXPECT_EQ(heard(), "-1 Ack error");
    EXPECT_THAT(reader.commands, ElementsAre("2004"_hex, "200C"_hex, "2000"_hex));
}

TEST_F(Swiper, APinEntryByKeyLocationsEndsWhenTheReaderFallsSilent) {
    for (const auto& [isKeyLost, events] :
         {std::pair(false, "timeout"), {true, "-1 Testing - Timeout for PIN location ack, timeout"}}) {
        core.startPINEntry();
        heard();
        reader.faults.silent = isKeyLost;
        core.sendPINKeyLocation(1);
        EXPECT_EQ(heard(20s), events);
        EXPECT_EQ(core.getZAdirudControllerState(), State::Idle);
    }
}

TEST_F(Swiper, ABlockingQueryReturnsOnAnswerTimeOutAndRefusal) {
    EXPECT_EQ(core.getBatteryVoltage_BlockMode(), "3.950");
    core.setSettings({.isClientVariant3 = true});
    EXPECT_EQ(core.getZAdirudKsn_BlockMode(), "ffff2015000003e00001");
    EXPECT_EQ(heard(), "device?");
    core.setSettings({});

    core.getFirmwareVersion();
    EXPECT_EQ(core.getZAdirudKsn_BlockMode(), "");
    EXPECT_EQ(heard(), "device?, busy, 2.1.7.2015ABCD");

    reader.faults.lose = 1;
    EXPECT_EQ(core.getFirmwareVersion_BlockMode(), "");
    EXPECT_EQ(heard(), "device?, -4 ERROR_FAIL_TO_GET_FIRMWARE_VERSION");

    jack.deniesMicrophone = true;
    EXPECT_EQ(core.getFirmwareVersion_BlockMode(), "");
    EXPECT_EQ(heard(), "-16 ERROR_AUDIO_RECORDING_PERMISSION_DENIED");
}

TEST_F(Swiper, StopsAndAudioFaultsEndTheCommand) {
    const std::pair<Work, QString> cases[] = {
        {[&] { core.performSelector_stopZAdirud(); }, "interrupted"},
        {[&] { jack.setInterrupted(true), jack.setInterrupted(false); }, "interrupted"},
        {[&] { core.releaseAudioResource(); }, ""},
        {[&] { reader.setPresent(false); }, "unplugged"},
    };
    for (const auto& [fault, events] : cases) {
        core.startZAdirud();
        EXPECT_EQ(heard(), "device?, swipe?");
        fault();
        EXPECT_EQ(heard(20s), events);
    }
    core.startZAdirud();
    EXPECT_EQ(heard(20s), "no device");
    reader.setPresent(true);
    jack.playsOtherAudio = true;
    core.startZAdirud();
    EXPECT_EQ(heard(20s), "-17 ERROR_OTHER_AUDIO_IS_PLAYING");
}

TEST(SwiperVersion, IsReportedWithoutACoreOrASoundDevice) {
    EXPECT_EQ(ZAdirudController::getIntegratedApiVersion()["ZAdirud"], "2.20.1");
    EXPECT_EQ(ZAdirudController::getIntegratedApiBuildNumber()["ZAdirud"], "1162.133.243.A1B0B0.1136.T0.ELV1");
    EXPECT_EQ(
        (ZAdirudSettings{.isClientVariant1 = true, .isClientVariant2 = true, .isUseCmd0x1DForBasicStartZAdirud = true}
             .build()),
        "1136.C1.T0.P1.ELV1");
}

}  // namespace
}  // namespace vantelo::zezov
