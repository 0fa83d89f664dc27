/*
 * Runs the core's reader functions outside the payment dialogue against a simulated reader, then
 * the barcode and picture commands without one. A call on the facade or the core becomes a frame,
 * which heard lists, and the reply comes back as a line from next(), or as an event from
 * nextEvent() once listenToCore() has moved the delegate. Printer commands are returned as hex
 * text, checked by drawing and scanning them or by their bytes.
 */
#include <zbar.h>

#include "platform/core/ByteReader.h"
#include "platform/core/Random.h"
#include "readers/zezov/Amounts.h"
#include "sandbox/wire/Ciphers.h"
#include "tests/readers/zezov/CoreListener.h"
#include "tests/readers/zezov/ZezovBench.h"

namespace vantelo::zezov {
namespace {

using enum Event;
using sandbox::ZezovReader;
using Printer = EmvDevice_PrinterUtility;

const QString kSelect = "00A4040008A000000333010101";
const QString kSelected = "6F0A8408A0000003330101019000";
const QString kEmvKsn = "FFFF2015020001E00001";

class ZezovDevice : public ZezovBench {
protected:
    // From now on the events go to the listener.
    void listenToCore() { core().setDelegate(&listener); }
    // Takes the oldest event, waiting up to 15 s for one. With none it returns an error event
    // instead of failing, so it is the caller's own check that shows the missing event.
    Wrapper nextEvent() {
        if (!driveUntil([this] { return !listener.events.empty(); }, 15s)) return errorEvent(Global::Unknown, "none");
        const Wrapper event = listener.events.front();
        listener.events.erase(listener.events.begin());
        return event;
    }

    CoreListener listener;
};

TEST_F(ZezovDevice, ChipAnswersApdusWhilePowered) {
    insertChip();
    facade().powerOnIcc();
    EXPECT_EQ(next(), "iccOn 1 " + kEmvKsn + " 3B6800000073C84012009000 12");
    // The number after the answer is its length in bytes, 14 here, and the 13 goes out as DF43 02
    // 000D. The padded command below sets DF44 to 01 and carries no such field.
    facade().sendApdu(kSelect, 13);
    EXPECT_EQ(next(), "apdu 1 " + kSelected + " 14");
    facade().powerOffIcc();
    EXPECT_EQ(next(), "iccOff 1");
    facade().sendApduWithPkcs7Padding("00A4040000");
    EXPECT_EQ(next(), "apdu 0 0");
    EXPECT_THAT(
        heard, ElementsAre("8250", "8254 DF440100DF4302000DDF140D" + kSelect, "8252", "8254 DF440101DF140500A4040000"));
}

TEST_F(ZezovDevice, FailedContactlessExchangeIsNotReportedAsData) {
    reader.nearbyCard = cards::debitChip;
    facade().powerOnNfc("0102");
    EXPECT_EQ(next(), "nfcOn 1 0578807002 5");
    EXPECT_EQ(heard.last(), "8260 DF33020102DF390203E8");
    facade().nfcDataExchange(kSelect, 13);
    EXPECT_EQ(next(), "nfc 0 " + kSelected + " 14");
    facade().powerOffNfc();
    EXPECT_EQ(next(), "nfcOff 1");
    facade().nfcDataExchange(kSelect, 13);
    EXPECT_EQ(next(), "nfc 2 0");
}

TEST_F(ZezovDevice, BatchReturnsKeyedResultsAndLeavesNothingBehind) {
    // The three fields go out in DF2E, DF4F and DF2B: 7 as one byte, the fourteen time digits as
    // seven, and the command after its length, 0D for 13 bytes. Results return under the same
    // keys.
    const ApduBatch batch = {
        {"a", {"7", "20260615100000", kSelect}}, {"b", {"01", "", "00FF0000"}}, {"c", {"01", "", "00"}}};
    insertChip();
    facade().diduzBatchExchangeApdu(batch);
    EXPECT_THAT(rest(), ElementsAre("diduzBatch"));
    // An error status from the card is a result too and does not stop the batch: c, a single byte,
    // gets 6700, wrong length.
    EXPECT_TRUE(screen.dict == QVariantMap({{"a", kSelected}, {"b", "6D00"}, {"c", "6700"}}));
    EXPECT_EQ(heard[0], "8234 DF2E0107DF4F0720260615100000DF2B0D" + kSelect);
    facade().diduzExchangeApdu("00FF0000");
    EXPECT_THAT(rest(), ElementsAre("diduz 6D00"));

    // Four losses use up the sends of one command, the first and three repeats. The batch then
    // ends in an error, and the single exchange after it must not be taken for part of it.
    for (int* fault : {&reader.faults.refuse, &reader.faults.lose}) {
        *fault = 4;
        facade().diduzBatchExchangeApdu(batch);
        EXPECT_TRUE(next().startsWith("error"));
        *fault = 0;
        facade().diduzExchangeApdu("00FF0000");
        EXPECT_THAT(rest(), ElementsAre("diduz 6D00"));
    }
}

TEST_F(ZezovDevice, DataOfThreeBlocksSurvivesAMissedOne) {
    reader.receiveBlockSize = 110;
    identify();
    const Bytes data = Random::bytes(240).value();
    reader.missesBlock = 1;
    facade().encryptData(hexText(data));
    EXPECT_EQ(next(), "cipher " + hexText(sandbox::encryptCbc(ZezovReader::workingKey(), data)) + ' ' + kEmvKsn);
    // Blocks count from 0 and the second number is the last one, so three blocks end at 2/2; only
    // the missed block goes out again.
    EXPECT_EQ(heard.filter("block"), QStringList({"block 0/2", "block 1/2", "block 1/2", "block 2/2"}));
    identify();
}

TEST_F(ZezovDevice, BlocksAreUsedOnlyBetweenTwoAndSixteen) {
    // The sizes below show that a block of 110 carries 100 bytes of the API frame: 94 + 6 = 100
    // needs no blocks, 95 + 6 = 101 needs two, 1594 + 6 = 1600 fills sixteen, and 1595 would need
    // a seventeenth.
    reader.receiveBlockSize = 110;
    identify();
    listenToCore();
    // An API frame is six bytes longer than its data.
    for (const auto& [size, blocks] : {std::pair(94, 0), {95, 2}, {1594, 16}}) {
        const Bytes data = Random::bytes(size).value();
        forgetFrames();
        core().ota(hexText(data));
        EXPECT_EQ(nextEvent().stringData1, hexText(concat(bigEndian(size, 2), sandbox::zezovCrc8(data))));
        EXPECT_EQ(heard.filter("block").size(), blocks);
    }
    core().ota(hexText(Bytes(1595)));
    EXPECT_EQ(nextEvent().enumValue1, Global::InputValueOutOfRange);

    // A block spends ten bytes on itself, so this size leaves no room for data, and even a single
    // byte is refused.
    reader.receiveBlockSize = 10;
    core().resetEmvDeviceController();
    core().echo("AB");
    EXPECT_EQ(nextEvent().enumValue1, Global::InputValueOutOfRange);
    EXPECT_EQ(core().getEmvDeviceControllerState(), ControllerState::Idle);
}

TEST_F(ZezovDevice, PinIsEncryptedAndSettingsAreKept) {
    // The block is ISO 9564 format 0: 041234FFFFFFFFFF XOR 0000 and the twelve card digits before
    // the check digit, all ones here, so 34 becomes 25 and FF becomes EE. Spaces in both inputs
    // are dropped first.
    facade().encryptPin("1 2 3 4", "4111 1111 1111 1111");
    EXPECT_EQ(sandbox::decryptEcb(ZezovReader::workingKey(), *fromHexText(next().section(' ', 1, 1))),
              "041225EEEEEEEEEE"_hex);
    facade().updateTerminalSetting("9F1A020840");
    EXPECT_EQ(next(), "updated 0");
    facade().readTerminalSetting("9F1A");
    EXPECT_EQ(next(), "setting 0 9F1A020840");
    facade().readTerminalSetting("9F7F");
    EXPECT_EQ(next(), "setting 2");
}

TEST_F(ZezovDevice, BadInputSendsNothing) {
    identify();
    const QString badHex = "error 3 ErrorType_InvalidInput_InvalidDataFormat: Invalid hex format.";
    // Several inputs miss by one step: a time of 11 digits instead of 12, 24 hex digits that make
    // 12 bytes and no multiple of 8, and 242 that make 121 bytes where 120 are allowed.
    const std::pair<Work, QString> cases[] = {
        {[] { facade().sendApdu("00A", 2); }, badHex},
        {[] { facade().diduzExchangeApdu("00A"); }, badHex},
        {[] { facade().sendOnlineProcessResult("8AXX"); }, badHex},
        {[] { facade().checkCard({.orderID = "123"}); }, badHex},
        {[] { facade().updateTerminalSetting("9F1"); }, badHex},
        {[] {
             // The second entry is bad, and the good first one must not be sent either.
             facade().diduzBatchExchangeApdu({{"a", {"1", "", "00"}}, {"b", {"1", "", "0"}}});
         },
         badHex},
        {[] {
             facade().diduzBatchExchangeApdu({{"a", {"1", QString(15, '0'), "00"}}});
         },
         "dateTimeField is invalid."},
        {[] {
             facade().diduzBatchExchangeApdu({{"a", {"1"}}});
         },
         "count is not 3."},
        {[] { facade().diduzBatchExchangeApdu({}); }, "Data cannot be empty."},
        {[] { facade().checkCard({.checkCardTimeout = 10000}); }, "InputValueOutOfRange: Invalid checkCardTimeout."},
        {[] { facade().startEmvWithData({.pinEntryTimeout = -1}); }, "InputValueOutOfRange: Invalid pinEntryTimeout."},
        {[] { facade().startEmv(1, "26061510000"); }, "error 3 ErrorType_InvalidInput_InvalidDataFormat"},
        {[] { facade().sendTerminalTime("2606151000AA"); }, "Invalid terminal time."},
        {[] { facade().sendPinEntryResult("123"); }, "error 2 ErrorType_InvalidInput_InputValueOutOfRange"},
        {[] { facade().sendPinEntryResult("12a4"); }, "error 1 ErrorType_InvalidInput_NotNumeric"},
        {[] { facade().encryptPin("1234", "41-11"); }, "Invalid PAN format."},
        {[] { facade().encryptData(QString(24, '0')); }, "Data must be multiple of 8."},
        {[] { facade().updateTerminalSetting(QString(242, '0')); }, "Max TLV length is 120 bytes."},
        {[] {
             core().injectSessionKey({"00", "1234", 3});
         },
         "Invalid kcv."},
        {[] {
             core().enableInputAmount({"999", {1}});
         },
         "Do not support currency code: '999'."},
        {[] {
             core().getBarCodeCommand({"1", "93"});
         },
         "Support barcode code type 39 and 128 only."},
    };
    for (const auto& [call, ending] : cases) {
        call();
        EXPECT_THAT(rest(300ms).join('\n').toStdString(), testing::EndsWith(ending.toStdString()));
    }
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(ZezovDevice, KeypadReaderTakesAmountAndPin) {
    reader.hasKeypad = true;
    insertChip();
    listenToCore();
    const QString yen = getCurrencyCharacterHexString(35);
    core().enableInputAmount({"156", {35}});
    EXPECT_TRUE(nextEvent().isYes());
    EXPECT_EQ(heard.last(), "8202 5F2A0201565F360102DF3210" + yen);
    reader.send(0x0204, "9F0206000000001234 5F2A020156 5F360102"_hex, true);
    EXPECT_EQ(nextEvent().callbackName, PS_onReturnAmount);

    // It gets the amount without having asked.
    EXPECT_TRUE(core().setAmount({"1", "", "156", QList{35}}));
    pass(1s);
    EXPECT_THAT(listener.calls, ElementsAre("12.34 156", "amount cashback currencyCode"));
    EXPECT_TRUE(heard.last().endsWith("DF3210" + yen + "9C0104"));

    core().startPinEntry();
    EXPECT_TRUE(nextEvent().isYes());
    reader.enterPin("123456");
    const Wrapper pin = nextEvent();
    EXPECT_EQ(pin.enumValue1, Global::PinEntered);
    EXPECT_EQ(pin.stringData1.size(), 16);
    core().cancelPinEntry();
    pass(1s);
    EXPECT_EQ(heard.last(), "8010 DF59028104");
}

TEST_F(ZezovDevice, StripeNumberRequestDivertsOneResult) {
    listenToCore();
    // A swipe is reported first as a bare number and then as a normal result, so the request for
    // the number must be forgotten once it is served.
    for (const Event expected : {PS_onReturnMagStripeCardNumber, PS_onReturnCheckCardResult}) {
        expected == PS_onReturnCheckCardResult ? core().checkCard({}) : core().getMagStripeCardNumber();
        EXPECT_EQ(nextEvent().callbackName, PS_onWaitingForCard);
        reader.swipe(cards::creditStripe);
        EXPECT_EQ(nextEvent().callbackName, expected);
    }
    EXPECT_EQ(heard[1], "8100 DF390203E8DF0E0101DF60020120DF020100");
    EXPECT_THAT(listener.calls.join('\n').toStdString(), testing::MatchesRegex("4 3568.*6209"));
}

TEST_F(ZezovDevice, SessionKeyAndPrinterDataReachTheReader) {
    identify();
    listenToCore();
    const Bytes key = Random::bytes(16).value();
    // The check value is the first three bytes of a zero block encrypted under the clear key; the
    // key itself travels encrypted under the reader's working key.
    const QString checkValue = hexText(sandbox::encryptEcb(key, Bytes(8))).left(6);
    core().injectSessionKey({hexText(sandbox::encryptEcb(ZezovReader::workingKey(), key)), checkValue, 12});
    EXPECT_TRUE(nextEvent().isYes());
    // The 12 goes out as the digits 12, not as 0C, while the printing numbers below are binary: 30
    // is 001E and 60 is 003C.
    EXPECT_TRUE(heard.last().startsWith("8306 DF470112DF4A10"));

    core().startPrinting(1, 30, 60);
    EXPECT_EQ(core().getEmvDeviceControllerState(), ControllerState::Printing);
    pass(1s);
    EXPECT_EQ(heard.last(), "8108 DF19020001DF6202001EDF6302003C");
    core().sendPrinterData("1B40"_hex);
    pass(1s);
    EXPECT_EQ(reader.printed(), "1B40"_hex);
    EXPECT_THAT(listener.events, IsEmpty());
}

TEST_F(ZezovDevice, OldCoresReportInTheSameForms) {
    core().onDezErezo0ReturnApduResultWithPkcs7Padding(true, "9000");
    core().onDezErezo0ReturnNfcDataResult(Global::NfcPending, "", 0);
    core().onCoreError(Global::AudioNotYetStarted, "GlobalEmvEnum_ErrorType_AudioNotYetStarted");
    core().onZezeZuz0RequestInsertCard();
    core().onZezeZuz0RequestConfirmAmount();
    core().onCoreBatteryLow(Global::BatteryLow);
    EXPECT_THAT(rest(), ElementsAre("padded 1 9000", "nfc 1 0", "error 10 ErrorType_AudioNotYetStarted", "waiting"));

    listenToCore();
    core().onDezErezo0ReturnApduResult(true, "9000", 2);
    core().onDezErezo0ReturnApduResultWithPkcs7Padding(true, "9000");
    core().onZezeZuz0ReturnAmount({{"amount", "1.00"}, {"currencyCode", "156"}});
    // From here on the typed calls stop: the scan time-out is the fourth generic event, but no
    // "scan over" line follows.
    core().setCallbackType("Generic");
    core().onZezeZuz0BTv4ScanTimeout();
    pass(1s);
    EXPECT_EQ(listener.events.size(), 4U);
    EXPECT_THAT(listener.calls,
                ElementsAre("apdu apduLength isSuccess", "apdu isSuccess", "1.00 156", "amount cashback currencyCode"));
}

TEST_F(ZezovDevice, GenericEntryAnswersOnlyTheStatesItNames) {
    const auto call = [](const QString& name) { return core().genericEmvDeviceFunction({.functionName = name}); };
    EXPECT_EQ(call("getDezErezoControllerState"), 1);
    EXPECT_EQ(call("getZezeZuzControllerState"), 0);
    EXPECT_EQ(call("getEmvDeviceState"), std::nullopt);
    EXPECT_THAT(rest(1s), IsEmpty());
    EXPECT_THAT(heard, IsEmpty());

    // The facade has asked for the generic form alone; a name that is none of the four changes nothing.
    EXPECT_EQ(core().getApiCallbackFormat(), 0);
    core().setCallbackType("Typed");
    EXPECT_EQ(core().getApiCallbackFormat(), 0);
    core().setCallbackType("EmvDevice");
    EXPECT_EQ(core().getApiCallbackFormat(), 1);
}

// Printer data

// Prints the command on paper with a margin, and scans it.
std::string scanned(const QString& command) {
    const Bytes bytes = fromHexText(command).value_or(Bytes());
    ByteReader in(bytes);
    EXPECT_EQ(in.hex(3), "1D6B21");
    // The reads follow the order of the bytes: height, then the width in dots, low byte first, so
    // 28 78 01 is 40 rows of 376 dots. The white margin gives the scanner the quiet zone it needs.
    const int height = in.u8(), dots = in.u16LowFirst(), margin = 40, width = dots + 2 * margin;
    const ByteView row = in.take(dots / 8);
    EXPECT_EQ(toHex(in.rest()), "0A");

    // One brightness byte per dot, white at first. The command has a single row, which is drawn at
    // each height; dot 10 is byte 1, mask 80 >> 2 = 20, and a set bit is black.
    Bytes paper(width * height, 0xFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < dots; ++x)
            if (row[x / 8] & 0x80 >> x % 8) paper[y * width + margin + x] = 0;
    zbar::Image image(width, height, "Y800", paper.data(), paper.size());
    zbar::ImageScanner scanner;
    return scanner.scan(image) == 1 ? image.symbol_begin()->get_data() : "";
}

TEST(ZezovPrinter, EveryCharacterScans) {
    std::string printable;
    for (char character = ' '; character <= '~'; ++character) printable += character;
    const std::pair<QString, std::string> codes[] = {{"39", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
                                                     {"128", printable}};
    for (const auto& [type, characters] : codes)
        for (std::size_t at = 0; at < characters.size(); ++at) {
            // Texts have 3 to 10 characters, but substr stops at the end of the set, so the last
            // two are shorter.
            const std::string text = characters.substr(at, 3 + at % 8);
            EXPECT_EQ(scanned(Printer::getBarCodeCommand({toQString(text), type})), text);
        }
    // The check values that no character of set B has.
    for (char first = '`'; first <= 'g'; ++first) {
        // Set B counts from the space, so '`' is 64 and '/' is 15. With the start value 104 the
        // sum is 104 + 64 + 2 * 15 = 198, and modulo 103 that is 95, one above '~'; 'g' gives 205
        // and so 102.
        const std::string text{first, '/'};
        EXPECT_EQ(scanned(Printer::getBarCodeCommand({toQString(text), "128"})), text);
    }
    EXPECT_EQ(scanned(Printer::getBarCodeCommand({"No单42", "128"})), "No42");
}

TEST(ZezovPrinter, BarcodesAreScaledToThePaper) {
    // The width stands low byte first: 7800 is 120 dots, 7801 is 376 and 1001 is 272. Eight
    // characters of type 128 have 123 modules, and three dots each make 369, rounded up to 376 for
    // whole bytes. Nine have 134, which would be 402 dots, so two dots each give 268, rounded up
    // to 272.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "39", "1D6B21287800"},  {25, "39", "1D6B21287801"}, {26, "39", "ErrorType_InvalidInput - Invalid length."},
        {8, "128", "1D6B21287801"}, {9, "128", "1D6B21281001"},
    };
    for (const auto& [length, type, start] : cases)
        EXPECT_THAT(Printer::getBarCodeCommand({QString(length, '1'), type}).toStdString(), testing::StartsWith(start));
}

TEST(ZezovPrinter, PicturesBecomeBandsOrRuns) {
    const auto picture = [](int width, const std::string& dots) {
        // The three lie on the limits: 95 is just dark at a threshold of 150, hex 96, and the
        // black '?' counts as white because its fourth byte is 31 and not 32.
        const std::map<char, Bytes> pixels = {{'#', "95959532"_hex}, {'.', "969696FF"_hex}, {'?', "00000031"_hex}};
        Picture drawn{width, static_cast<int>(dots.size()) / width};
        for (const char dot : dots) append(drawn.pixels, pixels.at(dot));
        return drawn;
    };
    // Two columns of nine rows make two bands of eight, with the top row in the highest bit. In
    // the first band the left column has row 0 set, 80, and the right one rows 1 and 7, 40 + 01 =
    // 41; row 8 falls into the second band.
    EXPECT_EQ(Printer::getImageCommand(picture(2, "#..#??.........#.#"), 150), "1B2A00020080410A1B2A00020000800A");
    EXPECT_EQ(Printer::getImageCommand(picture(15, "..........#####")), "1B2A430F000A050A");
    // Runs start with white, so a black row begins with 00, and a run over 255 goes on in the next
    // byte: FF and 81 are 255 + 129 = 384, also the greatest width accepted.
    EXPECT_EQ(Printer::getImageCommand(picture(384, std::string(384, '#'))), "1B2A43800100FF810A");
    EXPECT_TRUE(Printer::getImageCommand(picture(385, std::string(385, '#'))).startsWith("ErrorType_InvalidInput"));
}

}  // namespace
}  // namespace vantelo::zezov
