#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "tests/readers/zezov-legacy/LegacyBench.h"
#include "tests/support/LogCapture.h"

namespace vantelo::zezov {
namespace {

using sandbox::Faults;
using sandbox::ZezovLegacyLink;
using testing::Each;

class LegacyPayment : public LegacyBench {
protected:
    // What a whole online request of the last dialogue looks like on the screen.
    void expectSoundOnlineRequest(const QString& line) {
        ASSERT_TRUE(line.startsWith("online? ")) << qPrintable(line);
        auto tags = sandbox::parseTags(sandbox::parseTags(fromHexText(line.mid(8)).value()).value().at(0x70)).value();
        EXPECT_EQ(tags[0x9F26], cards::debitChip.cryptogram(tags));
        EXPECT_EQ(tags[0x9F02], "000000001234"_hex);
    }
    void payWithChip() { expectSoundOnlineRequest(runDialogue()); }
};

TEST_F(LegacyPayment, StartUpAnswerHandsTheReaderOverAndTheCallIsReplayed) {
    facade().getDeviceInfo();
    EXPECT_EQ(next(), "info");
    EXPECT_THAT(heard, ElementsAre("50 1003E8", "08 10", "F1 0900"));
    EXPECT_EQ(core().getApiCoreFormat(), CoreFormat::Legacy);
    EXPECT_EQ(screen.dict["csn"].toString().section('E', 0, 0), sandbox::serials::kZezovLegacy);
    EXPECT_EQ(screen.dict["batteryPercentage"].toString(), "98");
    EXPECT_EQ(screen.dict["firmwareVersion"].toString(), "8.4.A.01");

    facade().isDeviceHere();
    EXPECT_EQ(next(), "here 1");
    EXPECT_EQ(heard.count("50 1003E8"), 1);
}

TEST_F(LegacyPayment, SwipeGivesTheCardAndItsTracks) {
    LogCapture log;
    awaitCard();
    old.swipe(cards::debitStripe);
    EXPECT_EQ(next(), "card 4");

    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[1].bytes, sandbox::withZezovCrc8("7A 00 0005 10 0078 00 00"_hex));
    EXPECT_EQ(frames[2].bytes, sandbox::withZezovCrc8("F1 7B 00"_hex));
    const auto field = [&](const char* key) { return screen.dict[key].toString().toStdString(); };
    EXPECT_EQ(field("PAN"), cards::debitStripe.pan);
    EXPECT_EQ(field("serviceCode"), "101");
    EXPECT_EQ(sandbox::openZezovTrack(field("encTrack2"), field("randomNumber")), cards::debitStripe.track2());
    EXPECT_FALSE(screen.dict.contains("cardHolderName"));
    EXPECT_FALSE(log.reveals(cards::debitStripe.pan));
}

class LegacyPaymentAtRate : public LegacyPayment, public testing::WithParamInterface<std::pair<int, int>> {};
INSTANTIATE_TEST_SUITE_P(ReaderAndPhone, LegacyPaymentAtRate,
                         testing::Values(std::pair(4000, 3000), std::pair(7350, 11025)));

TEST_P(LegacyPaymentAtRate, ChipDialogueIsByteExactAndEveryMessageAcknowledged) {
    LogCapture log;
    old.voice.bitRate = GetParam().first;
    old.pieceSize = 100;
    insertChip();
    facade().getEmvCardNumber();
    EXPECT_EQ(next(), "number " + toQString(cards::debitChip.maskedPan('F')));
    facade().getEmvCardData();
    EXPECT_EQ(next(), "cardData " + hexText(sandbox::zezovCardData(cards::debitChip)));
    facade().startEmv(1);
    expectSoundOnlineRequest(answerRequests());
    facade().sendOnlineProcessResult("8A023030");
    EXPECT_TRUE(next().startsWith("batch 70"));
    EXPECT_EQ(next(), "result 0");

    EXPECT_THAT(heard,
                ElementsAre("2C 10", "F1 2D00", "2C 10", "F1 2D00", "86 1001", "F1 8100", "80 170C050E1E09", "F1 0500",
                            "04 000000001234000000000000084004", "F1 0B00", "0A 0802060407", "F1 2500", "24 00",
                            "F1 0F00", "F1 0F00", "12 8A023030", "F1 1500", "F1 1500", "F1 1100"));
    EXPECT_NEAR(frames[4].bitRate, GetParam().second, 400);
    EXPECT_EQ(old.transaction().time, QDateTime({2023, 12, 5}, {14, 30, 9}));
    EXPECT_FALSE(log.reveals("0802060407"));
}

TEST_F(LegacyPayment, OptionalRequestsAreAnswered) {
    old.applications = {"PBOC DEBIT", std::string(45, 'X')};
    old.asksForIdentity = old.asksForConnectivity = old.wrapsChipData = true;
    EXPECT_EQ(runDialogue(), "application? PBOC DEBIT|" + QString(40, 'X'));
    for (const int index : {2, -1}) {
        legacyCore().selectApplication(index);
        EXPECT_EQ(next(), "error 2 ErrorType_InvalidInput_InputValueOutOfRange");
    }
    facade().selectApplication(1);
    EXPECT_TRUE(answerRequests().startsWith("identity? 5F20"));
    facade().sendVerifyIDResult(true);
    EXPECT_EQ(answerRequests(), "connected?");
    facade().sendServerConnectivity(true);
    expectSoundOnlineRequest(next());
    EXPECT_EQ(old.transaction().application, 1);
    facade().sendOnlineProcessResult("");
    EXPECT_TRUE(next().startsWith("reversal 70"));
    EXPECT_EQ(next(), "result 2");
}

TEST_F(LegacyPayment, PresetAmountGoesWithTheStartCommandAndEndsWithTheTransaction) {
    insertChip();
    EXPECT_TRUE(facade().setAmount("12,34", "", "00156", transaction::kGoods));
    facade().startEmv(1, "231205143009");
    EXPECT_EQ(next(), "pin?");
    EXPECT_EQ(heard[0],
              "87 1001170C050E1E09"
              "01000000001234000000000000015604"
              "01007800780078007800780000");
    old.say(0x11, {14});
    EXPECT_EQ(next(), "error 0 ErrorType_InvalidInput");
    EXPECT_EQ(runDialogue("amount?"), "amount?");
}

TEST_F(LegacyPayment, OldestFirmwareGetsThePlainStartCommandAndTheCoreAnswersForTheApplication) {
    old.knowsStartWithData = false;
    old.asksForConnectivity = true;
    facade().setAmount("12.34", "", "156", transaction::kGoods);
    insertChip();
    facade().startEmv(1, "231205143009");
    EXPECT_EQ(next(), "pin?");
    facade().bypassPinEntry();
    expectSoundOnlineRequest(answerRequests());
    EXPECT_THAT(heard, testing::IsSupersetOf({"86 1001", "80 170C050E1E09", "0A FF", "0C 00"}));
    EXPECT_EQ(old.transaction().currency, 156);

    old.isScripted = true;
    old.say(0x81);
    EXPECT_THAT(rest(2s), IsEmpty());
    EXPECT_EQ(heard.last(), "80 170C050E1E09");
}

TEST_F(LegacyPayment, SilentReaderGetsSevenSendsAndTwoRestartsOfTheSound) {
    identify();
    old.faults.lose = 100;
    old.isScripted = true;
    std::vector<int> restarts;
    const int streamsBefore = jack.streamsStarted();
    old.onHeard = [&, note = old.onHeard](const sandbox::HostFrame& frame) {
        note(frame);
        restarts.push_back((jack.streamsStarted() - streamsBefore) / 2);
    };
    const Duration start = Clock::elapsed();
    facade().checkCard();
    pass(500ms);
    facade().getKsn();
    EXPECT_EQ(next(), "error 11 ErrorType_IllegalStateException");
    EXPECT_EQ(next(), kNoAnswer);

    EXPECT_THAT(restarts, ElementsAre(0, 0, 0, 0, 1, 1, 1));
    EXPECT_EQ(jack.streamsStarted() - streamsBefore, 4);
    EXPECT_EQ(heard.takeFirst(), "7A 1000780000");
    EXPECT_THAT(heard, Each("again 7A 1000780000"));
    const double wait = seconds(GA_GenericAudioController::sharedController().getSignalPlayingTime()) + 0.5;
    EXPECT_NEAR(seconds(Clock::elapsed() - start), 0.12 + 7 * wait, 0.01);
}

TEST_F(LegacyPayment, SomeCommandsGiveUpSoonerOrWithoutAnError) {
    identify();
    old.faults.lose = 100;
    old.isScripted = true;
    const std::tuple<void (DezErezoController::*)(), int, QString> cases[] = {
        {&DezErezoController::getKsn, 3, kNoAnswer},
        {&DezErezoController::isDeviceHere, 3, "here 0"},
        {&DezErezoController::cancelCheckCard, 7, "cancelled 0"},
    };
    for (const auto& [operation, sends, line] : cases) {
        forgetFrames();
        (facade().*operation)();
        EXPECT_EQ(next(), line);
        EXPECT_EQ(heard.size(), sends) << qPrintable(line);
    }
}

TEST_F(LegacyPayment, OneResendKeepsAFastReaderAtTheLowRate) {
    old.voice.bitRate = 7350;
    identify();
    old.nextAckStatus = ZezovLegacyLink::kChecksumError;
    facade().getKsn();
    EXPECT_EQ(next(), "ksn");
    facade().getKsn();
    EXPECT_EQ(next(), "ksn");
    std::vector<bool> isFast;
    for (const auto& frame : frames)
        if (frame.bytes[0] == 0x2A) isFast.push_back(frame.bitRate > 10000);
    EXPECT_THAT(isFast, ElementsAre(true, false, false));
}

TEST_F(LegacyPayment, CardWaitEndsTenSecondsAfterTheReadersOwn) {
    old.endsCardWait = false;
    awaitCard();
    const Duration start = Clock::elapsed();
    EXPECT_EQ(next(200s), kNoAnswer);
    EXPECT_NEAR(seconds(Clock::elapsed() - start), 130, 0.01);
    EXPECT_EQ(heard.size(), 2);
}

TEST_F(LegacyPayment, NoCardWaitOutlivesItsResultItsCancellationOrItsScreen) {
    const CheckCardInput briefly = {.checkCardTimeout = 1};
    facade().checkCard(briefly);
    EXPECT_THAT(rest(13s), ElementsAre("waiting", "card 0"));

    facade().checkCard(briefly);
    driveUntil([&] { return old.isWaitingForCard(); }, 2s);
    old.swipeBadly();
    EXPECT_THAT(rest(13s), ElementsAre("card 3"));

    facade().checkCard(briefly);
    ASSERT_EQ(next(), "waiting");
    facade().cancelCheckCard();
    EXPECT_THAT(rest(13s), ElementsAre("cancelled 1"));

    facade().checkCard(briefly);
    driveUntil([&] { return legacyCore().getDezErezo0ControllerState() == ControllerState::WaitingForResponse; }, 2s);
    driveUntil([&] { return legacyCore().getDezErezo0ControllerState() == ControllerState::Idle; }, 2s);
    facade().cancelCheckCard();
    EXPECT_THAT(rest(13s), ElementsAre("cancelled 1"));

    old.endsCardWait = false;
    facade().checkCard(briefly);
    ASSERT_EQ(next(), "waiting");
    facade().setDelegate(&screen);
    EXPECT_THAT(rest(13s), IsEmpty());
}

TEST_F(LegacyPayment, OnlineRequestSurvivesWhatTheReaderCanRepeat) {
    old.pieceSize = 50;
    for (const auto& [piece, fault] :
         {std::pair(1, &Faults::lose), {2, &Faults::repeat}, {2, &Faults::damage}, {4, &Faults::repeat}}) {
        ASSERT_EQ(runDialogue("confirm?"), "confirm?");
        old.spoilPiece(piece, fault);
        facade().sendFinalConfirmResult(true);
        expectSoundOnlineRequest(next());
        EXPECT_THAT(rest(5s), IsEmpty());
        EXPECT_EQ(heard.count("F1 0F00"), fault == &Faults::repeat ? 5 : 4);
    }
}

TEST_F(LegacyPayment, OnlineRequestWithAPieceMissingFailsAndTheNextPaymentWorks) {
    old.pieceSize = 50;
    old.repeats = 0;
    for (const auto& [piece, fault] : {std::pair(1, &Faults::lose), {2, &Faults::damage}, {4, &Faults::lose}}) {
        ASSERT_EQ(runDialogue("confirm?"), "confirm?");
        old.spoilPiece(piece, fault);
        facade().sendFinalConfirmResult(true);
        EXPECT_THAT(rest(8s), ElementsAre(kNoAnswer)) << piece;
    }
    payWithChip();
}

TEST_F(LegacyPayment, RepeatedOnlineRequestOnlyGetsTheAnswerAgain) {
    payWithChip();
    old.isScripted = true;
    facade().sendOnlineProcessResult("8A023030");
    pass(1s);
    old.repeatOnlineRequest();
    EXPECT_THAT(rest(), IsEmpty());
    EXPECT_EQ(heard.count("12 8A023030"), 2);
    old.say(0x0F, "03 03 9F"_hex);
    EXPECT_THAT(rest(6s), IsEmpty());
    EXPECT_EQ(heard.count("12 8A023030"), 3);
}

TEST_F(LegacyPayment, RepeatedRequestIsAcknowledgedAgainButAskedOnce) {
    ASSERT_EQ(runDialogue("pin?"), "pin?");
    for (int repeats = 0; repeats < 2; ++repeats) {
        old.say(0x0B);
        EXPECT_THAT(rest(1s), IsEmpty());
    }
    EXPECT_EQ(heard.count("F1 0B00"), 3);
}

TEST_F(LegacyPayment, RequestOfAnAbandonedDialogueMakesTheCoreAskForACardAgain) {
    awaitCard();
    old.say(0x0B);
    EXPECT_EQ(next(), "waiting");
    EXPECT_EQ(heard.last(), "7A 10");
}

TEST_F(LegacyPayment, UnpluggingAtAnyMomentLeavesNoLateEvent) {
    for (const Duration moment : {50ms, 180ms, 300ms, 360ms, 420ms}) {
        ASSERT_EQ(runDialogue("amount?"), "amount?");
        facade().setAmount("12.34", "", "840", transaction::kGoods);
        pass(moment);
        screen.lines.clear();
        old.setPresent(false);
        // A frame that is due before the transport has noticed finds the jack empty.
        EXPECT_THAT(rest(9s), testing::AnyOf(ElementsAre("unplugged"), ElementsAre("noDevice", "unplugged")))
            << seconds(moment);
        old.setPresent(true);
        EXPECT_THAT(rest(1s), ElementsAre("plugged"));
    }
    payWithChip();
}

TEST_F(LegacyPayment, TenSecondsInTheBackgroundEndAChipDialogueWithAnError) {
    ASSERT_EQ(runDialogue("pin?"), "pin?");
    appState.setInBackground(true);
    pass(9s);
    appState.setInBackground(false);
    EXPECT_THAT(rest(3s), IsEmpty());

    appState.setInBackground(true);
    EXPECT_THAT(rest(9900ms), IsEmpty());
    EXPECT_THAT(rest(8s), ElementsAre("error 14 ErrorType_AudioBackgroundTimeout"));
    appState.setInBackground(false);
    payWithChip();
}

TEST_F(LegacyPayment, CardWaitInTheBackgroundStopsTheSoundSilently) {
    awaitCard();
    appState.setInBackground(true);
    EXPECT_THAT(rest(11s), IsEmpty());
    EXPECT_EQ(legacyCore().getDezErezo0ControllerState(), ControllerState::CommLinkUninitialized);
    EXPECT_TRUE(core().isUnknownProduct());
}

TEST_F(LegacyPayment, NewReaderAfterAnOldOneIsServedByTheIntegratedCoreAlone) {
    payWithChip();
    replug(old, reader);
    ZezovBench::insertChip();
    EXPECT_EQ(core().getApiCoreFormat(), CoreFormat::Integrated);
    appState.setInBackground(true);
    pass(1s);
    appState.setInBackground(false);
    facade().startEmv(1);
    expectSoundOnlineRequest(answerRequests());

    replug(reader, old);
    payWithChip();
}

TEST_F(LegacyPayment, AcknowledgementStatusDecides) {
    identify();
    const std::pair<std::uint8_t, QStringList> cases[] = {
        {0xF2, {"info"}},
        {ZezovLegacyLink::kBatteryLow, {"battery 0", "info"}},
        {ZezovLegacyLink::kBatteryEmpty, {"battery 1"}},
        {ZezovLegacyLink::kNotAvailable, {"error 12 ErrorType_CommandNotAvailable"}},
        {0x55, {"error 12 ErrorType_CommandNotAvailable - Unknown command status 1"}},
    };
    for (const auto& [status, lines] : cases) {
        old.nextAckStatus = status;
        facade().getDeviceInfo();
        EXPECT_EQ(rest(2s), lines);
    }
}

TEST_F(LegacyPayment, RefusedRequestDoesNotChangeTheNextOnesEvent) {
    insertChip();
    old.faults.refuse = 1;
    facade().getEmvCardNumber();
    EXPECT_TRUE(next().startsWith("error 12"));
    facade().getEmvCardData();
    EXPECT_TRUE(next().startsWith("cardData C4"));

    jack.deniesMicrophone = true;
    legacyCore().isDeviceHere();
    EXPECT_EQ(next(), "error 13 ErrorType_AudioRecordingPermissionDenied");
    jack.deniesMicrophone = false;
    facade().getDeviceInfo();
    EXPECT_EQ(next(), "info");
}

TEST_F(LegacyPayment, TransportFaultsEndTheCommand) {
    using enum TransportEvent;
    identify();
    GA_GenericAudioControllerDelegate& client = legacyCore();
    const std::pair<TransportEvent, QString> cases[] = {
        {NoDeviceDetected, "noDevice"},
        {Interrupted, "interrupted"},
        {FailedToStart, "error 9 ErrorType_AudioFailToStart: Err_FTS_1"},
        {NotYetStarted, "error 10 ErrorType_AudioNotYetStarted: Err_FTS_3"},
        {OtherAudioIsPlaying, "error 15 ErrorType_AudioFailToStart_OtherAudioIsPlaying"},
        {CrcError, "ksn"},
    };
    for (const auto& [event, line] : cases) {
        facade().getKsn();
        client.onEvent(event);
        EXPECT_THAT(rest(2s), ElementsAre(line));
    }
}

}  // namespace
}  // namespace vantelo::zezov
