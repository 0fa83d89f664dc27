/*
 * Plays whole payments between the core and a simulated reader on a simulated audio jack, then
 * disturbs them with lost, damaged and late frames, refusals, interruptions and time limits.
 * Frames that the reader hears and lines that the screen gets are compared separately, except in
 * runDialogue(), which puts both into heard so that their order shows. A reader not yet identified
 * gets a start-up frame, "init", before the first command; many tests get that over with through
 * identify() or insertChip(), so that heard begins with the command.
 */
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "tests/readers/zezov/ZezovBench.h"
#include "tests/support/LogCapture.h"

namespace vantelo::zezov {
namespace {

using testing::Contains;

const QString kCheckCardFrame = "8100 DF390203E8DF0E0103DF60020120";
// DF0A lists the tags asked for after their length: five of two bytes and the single D8 make 11,
// or 0B.
const QString kKsnFrame = "8238 DF0A0BDF05DF06DF07DF08DF31D8";
const QString kStartEmvFrame = "8200 DF390203E8DF200101DF60020120DF65020120DF64020120DF68020120DF67020120";
const QString kNoAnswer = "error 7 ErrorType_CommError - DeviceNoRespond";
const QString kIllegalState = "error 11 ErrorType_IllegalStateException";

class ZezovPayment : public ZezovBench {
protected:
    // Answers the reader's requests as the card screen does, up to the online request, whose tags it gives.
    TextDict runDialogue() {
        facade().startEmv(1);
        // A dialogue says a few dozen lines; a reader that talks on and on fails the test.
        constexpr int kMostLines = 1000;
        int lines = 0;
        for (QString line; !(line = next()).isEmpty(); ++lines) {
            if (lines == kMostLines) {
                ADD_FAILURE() << "the reader said more than " << kMostLines << " lines";
                break;
            }
            // The tags are nested: after the 8 characters of "online? " the text decodes to a tag
            // 70, whose value is decoded again.
            if (line.startsWith("online?")) return facade().decodeTlv(facade().decodeTlv(line.mid(8))["70"]);
            // Going into the same list as the frames, the line shows which of them went out before
            // it.
            heard << line;
            if (line == "time?") facade().sendTerminalTime("261231235959");
            if (line == "amount?") facade().setAmount("12.34", "", "840", transaction::kGoods);
            if (line == "pin?") facade().sendPinEntryResult("82647");
            if (line == "confirm?") facade().sendFinalConfirmResult(true);
        }
        return {};
    }
};

TEST_F(ZezovPayment, ColdCheckCardIdentifiesTheReaderAndReadsASwipe) {
    LogCapture log;
    awaitCard();
    reader.swipe(cards::debitStripe);
    EXPECT_EQ(next(), "card 4");

    EXPECT_THAT(heard, testing::IsSupersetOf({QString("init"), kCheckCardFrame, QString("8103")}));
    EXPECT_EQ(frames[0].bytes, "50 80 00 03 10 03 E8 4B"_hex);
    // The start-up frame goes out slowly and the command after it at the higher rate.
    EXPECT_NEAR(frames[0].bitRate, 3000, 100);
    EXPECT_NEAR(frames[1].bitRate, 11025, 400);

    const auto field = [&](const char* key) { return screen.dict[key].toString().toStdString(); };
    EXPECT_EQ(field("PAN"), cards::debitStripe.pan);
    EXPECT_EQ(field("serviceCode"), "101");
    EXPECT_EQ(sandbox::openZezovTrack(field("encTrack2"), field("randomNumber")), cards::debitStripe.track2());
    EXPECT_FALSE(screen.dict.contains("cardHolderName"));
    EXPECT_FALSE(log.reveals(cards::debitStripe.pan));
    EXPECT_THAT(rest(), IsEmpty());
}

TEST_F(ZezovPayment, DeviceInformationHasSerialAndBattery) {
    reader.batteryLevel = 0x41AA;
    facade().getDeviceInfo();
    EXPECT_EQ(next(), "info");
    EXPECT_EQ(heard.last(), "8000 DF0A17D4D6D7D8D9DADBDF05DF06DF07DF08DF12DF31DF5EDF5D");
    EXPECT_EQ(screen.dict["csn"].toString().section('E', 0, 0), sandbox::serials::kZezov);
    EXPECT_EQ(screen.dict["batteryLevel"].toString(), "3.615");
    EXPECT_EQ(screen.dict["batteryPercentage"].toString(), "17");
    EXPECT_EQ(screen.dict["firmwareVersion"].toString(), "5.2.1");

    facade().isDeviceHere();
    EXPECT_EQ(next(), "here 1");
    EXPECT_EQ(heard.count("init"), 1);
}

TEST_F(ZezovPayment, ChipDialogueAcknowledgesEachRequestBeforeItsEvent) {
    LogCapture log;
    reader.sendBlockSize = 1000;
    insertChip();
    facade().getEmvCardNumber();
    EXPECT_EQ(next(), "number 621700FFFFFFFFF9134");
    facade().getEmvCardData();
    EXPECT_TRUE(next().startsWith("cardData C40A621700"));

    const TextDict online = runDialogue();
    // A request such as the one for the time is acknowledged first, 8111, then shown, "time?", and
    // its answer follows as 8114. The amount 12.34 goes out as 000000001234, and the PIN 82647 as
    // one byte per digit.
    EXPECT_THAT(heard,
                ElementsAre("822E DF230100", "8231", "822E DF230100", "8231", kStartEmvFrame,  //
                            "8111", "time?", "8114 DF0406261231235959",                        //
                            "8241", "amount?", "8206 9F02060000000012349F03060000000000005F2A0208405F3601029C0104",
                            "8213", "pin?", "8214 DF28050802060407",  //
                            "8229", "confirm?", "822A DE0100", "8249"));
    EXPECT_EQ(online["9F02"], "000000001234");
    EXPECT_EQ(online["9A"], "261231");
    EXPECT_EQ(online["maskedPAN"], "621700FFFFFFFFF9134");
    EXPECT_EQ(reader.transaction().amountFen, 1234);
    EXPECT_FALSE(log.reveals("0802060407"_hex));

    facade().sendOnlineProcessResult("8A023030");
    EXPECT_TRUE(next().startsWith("batch 70"));
    EXPECT_EQ(next(), "result 0");
    EXPECT_EQ(heard.last(), "8227");
}

TEST_F(ZezovPayment, ChipDialogueSurvivesAnyOneFaultOfTheLine) {
    reader.sendBlockSize = 100;
    for (int sandbox::Faults::*fault : {&sandbox::Faults::lose, &sandbox::Faults::damage, &sandbox::Faults::repeat}) {
        for (int victim = 0; victim < 11; ++victim) {
            SCOPED_TRACE(victim);
            insertChip();
            // The counter lives in the hook, so it starts at 0 in each round. The fault is set to
            // 1 for the victim and to 0 for the other frames, so one frame is hit and its repeat
            // gets through.
            reader.onSending = [&, sent = 0](const auto&) mutable { reader.faults.*fault = sent++ == victim; };
            EXPECT_EQ(runDialogue()["9F02"], "000000001234");
            EXPECT_EQ(heard.filter("?"), QStringList({"time?", "amount?", "pin?", "confirm?"}));
            EXPECT_EQ(reader.faults.*fault, 0);
            reader.onSending = {};
        }
    }
}

TEST_F(ZezovPayment, NoFrameCutsOffAnotherWhateverTheRenderCycle) {
    reader.sendBlockSize = 100;
    jack.noise = 1000;
    for (const int frames : {64, 441, 4096}) {
        SCOPED_TRACE(frames);
        facade().stopAudio();
        jack.blockFrames = frames;
        facade().startAudio();
        insertChip();
        EXPECT_FALSE(runDialogue().isEmpty());
        pass(1s);
        // The online data comes in two blocks, 0/1 and 1/1; each is acknowledged, and then the
        // whole message once, by 8249.
        EXPECT_EQ(heard.mid(heard.size() - 4), QStringList({"822A DE0100", "ack 0 0/1", "ack 0 1/1", "8249"}));
    }
}

TEST_F(ZezovPayment, PresetAmountTravelsWithStartEmvOnce) {
    EXPECT_TRUE(facade().setAmount("7,5", "", "00156", 9));
    insertChip();
    reader.applications = {"DEBIT", "CREDIT"};
    facade().startEmv(0, "231231235959");
    EXPECT_EQ(next(), "application? DEBIT|CREDIT");
    // The time goes out in binary here, 17 0C 1F for 23, 12 and 31, unlike the decimal digits of
    // 8114. The preset 7,5 has become 000000000750, 00156 has become 0156, and the 9 is sent as
    // 04.
    EXPECT_EQ(heard[0],
              "8200 DF390203E8DF200100DF0406170C1F173B3BDF60020120DF65020120DF64020120DF68020120DF67020120"
              "9F02060000000007509F03060000000000005F2A0201565F3601029C0104");

    // Both lie just outside the choices 0 and 1. A refused choice leaves the question open, so 1
    // is accepted afterwards.
    for (const int outside : {-1, 2}) {
        facade().selectApplication(outside);
        EXPECT_EQ(next(), "error 2 ErrorType_InvalidInput_InputValueOutOfRange 06");
    }
    facade().selectApplication(1);
    EXPECT_EQ(next(), "pin?");
    EXPECT_EQ(reader.transaction().application, 1);
    facade().cancelPinEntry();
    EXPECT_EQ(next(), "result 3");

    // The preset amount went with the first start, so now the reader has to ask.
    facade().startEmv(0, "231231235959");
    EXPECT_EQ(next(), "amount?");
}

TEST_F(ZezovPayment, PinIsWipedOnceAcknowledged) {
    identify();
    facade().sendPinEntryResult("82647");
    // Stops as soon as the frame is heard, while the command is still held for a repeat. Once it
    // is acknowledged, both the command data and the transport's text of the sent bytes must be
    // empty.
    driveUntil([&] { return !heard.isEmpty(); }, 1s);
    const auto& transport = GA_GenericAudioController::sharedController();
    EXPECT_THAT(core().tempData().command.request.apiCommandData, testing::Not(IsEmpty()));
    pass(1s);
    EXPECT_THAT(core().tempData().command.request.apiCommandData, IsEmpty());
    EXPECT_TRUE(transport.getDebugHexString_SendByte().isEmpty());
}

// The gate

TEST_F(ZezovPayment, SecondCallInOneTurnIsRefusedAndLeavesTheFirstAlone) {
    identify();
    facade().getDeviceInfo();
    facade().isDeviceHere();
    EXPECT_THAT(rest(), ElementsAre(kIllegalState, "info"));
    EXPECT_EQ(heard.size(), 1);
}

TEST_F(ZezovPayment, CardNumberRequestOutlastsAnApplicationChoice) {
    identify();
    // The reader only acknowledges the two commands; the rest is scripted.
    reader.refusalStatus = 0;
    reader.faults.refuse = 2;
    facade().getEmvCardNumber();
    pass(1s);
    // A zero byte separates 41 and 42, so the choices are A and B.
    reader.send(0x020A, "DF27 03 410042"_hex, true);
    ASSERT_EQ(next(), "application? A|B");
    facade().selectApplication(1);
    pass(1s);
    // The F fills up an odd number of digits to whole bytes and is cut off. The choice in between
    // must not have turned the request into a payment.
    reader.send(0x0230, "DF46 05 C4 03 62179F"_hex, true);
    EXPECT_EQ(next(), "number 62179");
}

TEST_F(ZezovPayment, OnlyTheLastHeldBackCallIsReplayed) {
    // With the reader still unknown, calls wait for the start-up, and the later one replaces the
    // earlier. The two frames heard are the start-up and the surviving command.
    facade().sendPinEntryResult("82647");
    facade().isDeviceHere();
    EXPECT_THAT(rest(), ElementsAre("here 1"));
    EXPECT_EQ(heard.size(), 2);
}

TEST_F(ZezovPayment, LinkProblemsAreNamed) {
    jack.deniesMicrophone = true;
    facade().getKsn();
    EXPECT_EQ(next(), "error 13 ErrorType_AudioRecordingPermissionDenied");
    jack.deniesMicrophone = false;

    EXPECT_EQ(facade().getDezErezoControllerState(), ControllerState::Idle);
    facade().stopAudio();
    EXPECT_EQ(facade().getDezErezoControllerState(), ControllerState::CommLinkUninitialized);
    facade().getKsn();
    EXPECT_EQ(next(), "error 10 ErrorType_CommLinkUninitialized");

    jack.failsToStart = true;
    EXPECT_FALSE(facade().startAudio());
    EXPECT_EQ(next(), "error 9 ErrorType_AudioFailToStart: Err_FTS_1");
    jack.failsToStart = false;

    EXPECT_TRUE(facade().startAudio());
    GA_GenericAudioController::sharedController().delegate()->onEvent(TransportEvent::OtherAudioIsPlaying);
    EXPECT_EQ(next(), "error 15 ErrorType_AudioFailToStart_OtherAudioIsPlaying");
    EXPECT_FALSE(facade().isDevicePresent());
    EXPECT_THAT(heard, IsEmpty());
}

// Timers

TEST_F(ZezovPayment, SilentReaderGetsFourSendsAndIsIdentifiedAgain) {
    identify();
    reader.faults.lose = 100;
    const Duration start = Clock::elapsed();
    facade().getKsn();
    EXPECT_EQ(next(), kNoAnswer);
    // Four sends but five waits of 2.03 s, 10.15 s together: the last wait ends without another
    // send.
    EXPECT_NEAR(seconds(Clock::elapsed() - start), 5 * 2.03, 0.1);
    EXPECT_THAT(heard, ElementsAre(kKsnFrame, "again " + kKsnFrame, "again " + kKsnFrame, "again " + kKsnFrame));

    forgetFrames();
    // A reader that has stopped answering no longer counts as identified, so this call gets no
    // further than the start-up.
    facade().getKsn();
    EXPECT_EQ(next(), kNoAnswer);
    EXPECT_THAT(heard, ElementsAre("init", "init", "init", "init"));

    reader.faults.lose = 0;
    facade().getKsn();
    EXPECT_EQ(next(), "ksn");
}

// A slow reader answers the command that was sent again as well, and that answer comes once the phone has moved on.
TEST_F(ZezovPayment, LateAnswerToAnEarlierCommandLeavesTheCardWaitAlone) {
    identify();
    // Longer than the wait of 2.03 s, so the command is sent again before its first answer; the
    // second answer arrives during the card wait.
    reader.faults.delay = 2500ms;
    facade().getKsn();
    EXPECT_EQ(next(), "ksn");
    EXPECT_THAT(heard, ElementsAre(kKsnFrame, "again " + kKsnFrame));
    reader.faults.delay = {};

    awaitCard();
    EXPECT_THAT(rest(), IsEmpty());
    reader.swipe(cards::debitStripe);
    EXPECT_EQ(next(), "card 4");
    EXPECT_EQ(heard.filter("8100").size(), 1);
}

TEST_F(ZezovPayment, EmptyCardWaitEndsWithNoCardEvenAfterNoise) {
    awaitCard();
    const Duration start = Clock::elapsed();
    pass(60s);
    for (const Bytes& noise : {"00 00 00 01 55 FF"_hex, sandbox::ZezovChannelFrame{3}.toHost()}) {
        reader.speak(reader.voice.modulate(noise));
        pass(1s);
    }
    // From here on the reader says nothing, so the end comes from the core's own timer. The noise
    // must not have restarted it: some 62 s are gone, and the end follows about 59.5 s later, at
    // 121.5 s.
    reader.faults.silent = true;
    EXPECT_EQ(next(100s), "card 0");
    EXPECT_NEAR(seconds(Clock::elapsed() - start), 121.5, 0.1);
    EXPECT_EQ(heard.filter("8100").size(), 1);
}

TEST_F(ZezovPayment, CardWaitCanBeCancelled) {
    awaitCard();
    facade().cancelCheckCard();
    EXPECT_EQ(next(), "cancelled 1");
    // DF59 names the command to be ended, 8100, the one that began the card wait.
    EXPECT_EQ(heard.last(), "8010 DF59028100");
    EXPECT_FALSE(reader.isWaitingForCard());
    // Longer than the 121.5 s of a full wait, so a timer left running would show.
    EXPECT_THAT(rest(125s), IsEmpty());
}

TEST_F(ZezovPayment, NacksUseUpTheSends) {
    insertChip();
    reader.nack = 100;
    facade().startEmv(1);
    // A NACK brings the repeat at once, so the error comes within a second and after three sends,
    // where silence allows four.
    EXPECT_EQ(next(1s), kNoAnswer);
    EXPECT_THAT(heard, ElementsAre(kStartEmvFrame, "again " + kStartEmvFrame, "again " + kStartEmvFrame));
}

TEST_F(ZezovPayment, NackOfAnAcknowledgementRepeatsItAndNotTheCommand) {
    insertChip();
    facade().startEmv(1);
    driveUntil([&] { return !heard.isEmpty(); }, 1s);
    // Set after the command has been heard, so the NACK meets the next frame, the acknowledgement
    // 8111.
    reader.nack = 1;
    EXPECT_THAT(rest(), ElementsAre("time?"));
    EXPECT_THAT(heard, ElementsAre(kStartEmvFrame, "8111", "8111"));
}

TEST_F(ZezovPayment, StartUpAnswersThatIdentifyNothingEndAfterFiveAttempts) {
    // Without a product, another message, and a broken API frame.
    for (const Bytes& answer : {sandbox::withZezovCrc8("5001 00 0000"_hex), sandbox::withZezovCrc8("0239 00 0000"_hex),
                                "5001 00 0009 AB"_hex}) {
        int attempts = 0;
        // The reader's own answers are lost while speak() still gets through, so the core hears
        // just the scripted answer, once for each start-up.
        reader.faults.lose = 100;
        reader.onHeard = [&](const auto&) {
            ++attempts;
            reader.speak(reader.voice.modulate(sandbox::ZezovChannelFrame{.payload = answer}.toHost()));
        };
        facade().getKsn();
        EXPECT_THAT(rest(7s), ElementsAre(kNoAnswer + " (Unknown command format)"));
        EXPECT_EQ(attempts, 5);
    }
}

// Replies

TEST_F(ZezovPayment, ReplyInBlocksArrivesOnceAndWhole) {
    facade().getDeviceInfo();
    ASSERT_EQ(next(), "info");
    const QVariantMap whole = std::exchange(screen.dict, {});

    reader.sendBlockSize = 30;
    std::set<int> seen;
    reader.onSending = [&](const sandbox::ZezovChannelFrame& frame) {
        // Faults are chosen when a block is first sent, so its repeat gets through. Of blocks 0 to
        // 4, 1 is lost, 3 is damaged, and 2 and 4 come twice; unsplit frames have lastBlock 0 and
        // are left alone.
        if (frame.lastBlock == 0 || !seen.insert(frame.block).second) return;
        reader.faults.lose = frame.block == 1;
        reader.faults.repeat = frame.block == 2 || frame.block == frame.lastBlock;
        reader.faults.damage = frame.block == 3;
    };
    facade().getDeviceInfo();
    EXPECT_THAT(rest(10s), ElementsAre("info"));
    EXPECT_EQ(screen.dict, whole);
    EXPECT_EQ(seen.size(), 5U);
    EXPECT_THAT(heard, Contains("ack 6 0/4"));

    facade().getKsn();
    EXPECT_EQ(next(), "ksn");
}

TEST_F(ZezovPayment, OnlyTheStartOfAFrameCanBeAPowerOffNotice) {
    identify();
    reader.send(0x0010);
    EXPECT_THAT(rest(), IsEmpty());
    // The header 0248 00 0007 and DF3C 04 fill eight bytes, so the second block begins with 00 10,
    // the number of the message sent above. It must still be joined on as data.
    reader.sendBlockSize = 8;
    reader.send(0x0248, "DF3C 04 0010 AABB"_hex, true);
    EXPECT_THAT(rest(), ElementsAre("batch 0010AABB"));
}

TEST_F(ZezovPayment, StatusByteIsReportedAndFreesTheCore) {
    identify();
    const std::pair<int, QString> statuses[] = {
        {10, "error 7 ErrorType_CommError: Invalid session."},
        {11, "error 12 ErrorType_DeviceBusy"},
        {12, "error 0 ErrorType_InvalidInput: Data value not support"},
        {13, "error 12 ErrorType_CommandNotAvailable: Command not available, please update firmware."},
        {14, "error 0 ErrorType_InvalidInput: Unknown Status 01. Please update API."},
        {0x80, "battery 1"},
    };
    // A single line in 3 s means that the status ends the command without a repeat; the next round
    // shows that the core takes commands again.
    for (const auto& [status, line] : statuses) {
        reader.faults.refuse = 1;
        reader.refusalStatus = status;
        facade().getKsn();
        EXPECT_THAT(rest(3s), ElementsAre(line));
    }
    // Bit 40 only adds a warning to a good reply, so the answer still comes; 80 in the table ended
    // the command without one.
    reader.batteryBits = 0x40;
    facade().getKsn();
    EXPECT_THAT(rest(), ElementsAre("battery 0", "ksn"));
    EXPECT_THAT(heard.filter("again"), IsEmpty());

    reader.batteryBits = 0;
    reader.send(0x0999);
    EXPECT_EQ(next(), "error 7 ErrorType_CommError: Command not available, please update API.");
}

// The phone round the core

TEST_F(ZezovPayment, BackgroundEndsACardWaitAfterTenSeconds) {
    awaitCard();
    appState.setInBackground(true);
    pass(9s);
    // Coming back after 9 s must stop the countdown; the second stay is measured from its own
    // start, a full 10 s.
    appState.setInBackground(false);
    EXPECT_THAT(rest(20s), IsEmpty());

    appState.setInBackground(true);
    const Duration start = Clock::elapsed();
    EXPECT_EQ(next(), "error 14 ErrorType_AudioBackgroundTimeout");
    EXPECT_EQ(Clock::elapsed() - start, 10s);
    EXPECT_EQ(GA_GenericAudioController::sharedController().audioState(), AudioState::Idle);

    appState.setInBackground(false);
    awaitCard();
}

TEST_F(ZezovPayment, BackgroundStopsAnIdleLinkSilentlyAfterThreeSeconds) {
    identify();
    appState.setInBackground(true);
    // Just short of 3 s the reader is still known; 200 ms later the link has stopped without a
    // line.
    pass(2900ms);
    EXPECT_FALSE(core().isUnknownProduct());
    EXPECT_THAT(rest(200ms), IsEmpty());
    EXPECT_EQ(GA_GenericAudioController::sharedController().audioState(), AudioState::Idle);
}

TEST_F(ZezovPayment, UnpluggingEndsEverythingAndAReplugStartsAfresh) {
    insertChip();
    facade().startEmv(1);
    // Long enough for the command to be under way. The 20 s below then outlast its repeats, so a
    // timer left over would report an error.
    pass(20ms);
    reader.setPresent(false);
    EXPECT_THAT(rest(20s), ElementsAre("unplugged"));
    facade().checkCard();
    EXPECT_THAT(rest(10s), ElementsAre("noDevice"));

    facade().setDetectDeviceChange(false);
    reader.setPresent(true);
    EXPECT_THAT(rest(), IsEmpty());
    insertChip();
    EXPECT_FALSE(runDialogue().isEmpty());
}

TEST_F(ZezovPayment, InterruptionDropsThePendingCommand) {
    identify();
    facade().getKsn();
    pass(5ms);
    jack.setInterrupted(true);
    // Longer than the 10.15 s after which an unanswered command is reported, so the dropped one
    // would show.
    EXPECT_THAT(rest(15s), ElementsAre("interrupted"));
    jack.setInterrupted(false);
    facade().getDeviceInfo();
    EXPECT_THAT(rest(), ElementsAre("info"));
}

TEST_F(ZezovPayment, EventGoesToTheScreenAttachedWhenItIsDelivered) {
    Screen later;
    // The error is raised by this call but delivered in a later turn, when the other screen is
    // attached.
    facade().setAmount("x", "", "156", transaction::kGoods);
    facade().setDelegate(&later);
    EXPECT_THAT(rest(), IsEmpty());
    EXPECT_THAT(later.lines, ElementsAre("error 1 ErrorType_InvalidInput_NotNumeric"));
}

TEST_F(ZezovPayment, ReleaseAndVersionsHaveNoSideEffects) {
    identify();
    EXPECT_EQ(facade().getIntegratedApiVersion(), TextDict({{"DezErezo", "2.5.0-Beta7"}, {"ZAdirud", "2.20.1"}}));
    EXPECT_EQ(facade().getIntegratedApiBuildNumber()["DezErezo"], "W109.1162.133.243.A1B0B0.1030.T1");
    identify();

    facade().releaseDezErezoController();
    // Neither release may report anything; the screen is attached and the audio started again
    // before the next command.
    core().releaseAudioResource();
    EXPECT_THAT(rest(), IsEmpty());
    facade().setDelegate(&screen);
    EXPECT_TRUE(facade().startAudio());
    facade().getKsn();
    EXPECT_THAT(rest(), Contains("ksn"));
}

}  // namespace
}  // namespace vantelo::zezov
