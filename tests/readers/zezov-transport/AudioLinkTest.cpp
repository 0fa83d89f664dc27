#include <QFile>

#include "platform/core/QtBytes.h"
#include "platform/core/Random.h"
#include "platform/devices/AppState.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-transport/TrackData.h"
#include "readers/zezov-transport/modem/AE1_AudioController.h"
#include "readers/zezov-transport/modem/AE1_Recoverwav.h"
#include "sandbox/readers/zezov/ZezovAudioReader.h"
#include "sandbox/readers/zezov/ZezovFrames.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "tests/readers/zezov-transport/RecordingCore.h"
#include "tests/support/LogCapture.h"

namespace vantelo::zezov {
namespace {

using namespace sandbox;
using testing::ElementsAre;
using testing::IsEmpty;

// Answers every frame with the same reply.
struct ScriptedReader : ZezovAudioReader {
    using ZezovAudioReader::answer;
    using ZezovAudioReader::ZezovAudioReader;

    QString serial() const override { return {}; }
    bool isWaitingForCard() const override { return false; }
    void swipe(const Card&) override {}
    void insert(const Card&) override {}
    void onHostFrame(const HostFrame& frame) override {
        heard.push_back(frame.bytes);
        heardRate = frame.bitRate;
        if (!reply.empty()) answer(reply);
    }
    void onHostTone(const HostTone& tone) override { tones.push_back(tone); }

    Bytes reply;
    std::vector<Bytes> heard;
    double heardRate = 0;
    std::vector<HostTone> tones;
};

struct Phone {
    Phone() { devices() = {.appState = &appState, .audioJack = &jack}; }

    AppState appState;
    SandboxAudioJack jack;
};

struct AudioLink : Phone, testing::Test {
    AudioLink() {
        reader.setPresent(true);
        core.take(kIntegratedClient);
    }

    void sendCommand(Bytes data = {}) {
        transport.GenerateAudioCommand({.apiCommandID = 0x8000, .apiCommandData = data});
    }

    ScriptedReader reader{jack, ZezovVoice::kNewFirmwareRate};
    RecordingCore core;
    GA_GenericAudioController& transport = core.transport;
};

TEST_F(AudioLink, StartUpCommandIsHeardAndItsAnswerArrivesOnTheMainLoop) {
    reader.reply = ZezovChannelFrame{.header = 0x45, .lastBlock = 2, .block = 1, .payload = "5001"_hex}.toHost();
    transport.setOutputFrequency(3000);
    transport.GenerateCommand(kInitCommand, false, "10 03 E8"_hex);
    runFor(1s);

    EXPECT_THAT(reader.heard, ElementsAre("50 80 00 03 10 03 E8 4B"_hex));
    EXPECT_NEAR(reader.heardRate, 3000, 10);
    EXPECT_THAT(core.events, ElementsAre("state 2", "state 3", "state 4"));
    ASSERT_EQ(core.results.size(), 1U);
    const ChannelResult& result = core.results[0];
    EXPECT_EQ(std::tuple(result.isResend, result.channelStatus, result.maxBlockIndex, result.currentBlockIndex),
              std::tuple(true, 5, 2, 1));
    EXPECT_EQ(result.channelData, "5001"_hex);
    EXPECT_EQ(core.loop, "main");
    EXPECT_EQ(transport.receivedFrequency(), 7350);
    EXPECT_THAT(transport.commandHistory(), IsEmpty());
}

TEST_F(AudioLink, OldFirmwareAnswersArriveOnTheValidationLoopAndEnterTheHistory) {
    core.take(kLegacyClient);
    reader.voice.bitRate = ZezovVoice::kOldFirmwareRate;
    reader.reply = ZezovCommandFrame{0x51, 0x01, "AABB"_hex}.toHost();
    transport.GenerateCommand(kInitCommand, false, "10 03 E8"_hex, kStartUpFormat);
    runFor(1s);

    EXPECT_THAT(reader.heard, ElementsAre("50 80 00 03 10 03 E8 4B"_hex));
    ASSERT_EQ(core.frames.size(), 1U);
    EXPECT_EQ(std::tuple(core.frames[0].cCmdID, core.frames[0].cResendByte, core.frames[0].data),
              std::tuple(0x51, 0x01, "AABB"_hex));
    EXPECT_EQ(core.loop, "cmdValidateThread");
    EXPECT_EQ(transport.receivedFrequency(), 4000);
    EXPECT_THAT(transport.commandHistory(),
                ElementsAre(CommandHistoryEntry{0x50}, CommandHistoryEntry{.cCmdID = 0x51, .isReceived = true}));

    core.events.clear();
    reader.reply.back() ^= 1;
    transport.GenerateCommand(0x08, true, {});
    runFor(1s);
    EXPECT_THAT(core.events, ElementsAre("state 2", "state 3", "state 4", "event 12"));
    EXPECT_EQ(core.frames.size(), 1U);
}

TEST_F(AudioLink, LongFramesCrossBothWaysAtEveryRateAndCycleSize) {
    for (const int blockFrames : {1, 7, 256, 1024, 4096}) {
        for (const auto& [sendRate, answerRate] : {std::pair(11025, 7350), std::pair(3000, 4000)}) {
            transport.stopGA_GenericAudioController();
            jack.blockFrames = blockFrames;
            const Bytes data = Random::bytes(250).value(), answer = Random::bytes(256).value();
            reader.voice.bitRate = answerRate;
            reader.reply = ZezovChannelFrame{.payload = answer}.toHost();
            core.results.clear();
            transport.setOutputFrequency(sendRate);
            sendCommand(data);
            ASSERT_TRUE(runUntil([&] { return !core.results.empty(); }, 2s)) << blockFrames << " " << sendRate;
            EXPECT_EQ(ZezovChannelFrame::fromHost(reader.heard.back()).value().payload,
                      withZezovCrc8(concat("8000 00 00FA"_hex, data)));
            EXPECT_EQ(core.results[0].channelData, answer);
        }
    }
}

TEST_F(AudioLink, FramesSentAsSoonAsTheLastHasPlayedAreAllHeard) {
    // These 32 bytes fill a render cycle exactly, so no silence lies between them.
    for (int i = 0; i < 3; ++i) {
        sendCommand("0102"_hex);
        ASSERT_TRUE(runUntil([&] { return !transport.isSignalPlaying(); }, 1s));
    }
    runFor(1s);
    EXPECT_EQ(reader.heard.size(), 3U);
}

TEST_F(AudioLink, ANewFrameReplacesTheOneWaitingAndIsNeverPlayedAgain) {
    jack.blockFrames = 1 << 16;
    sendCommand("01"_hex);
    transport.GenerateAudioCommand({});
    runFor(3h + 30min);
    EXPECT_THAT(reader.heard, ElementsAre("10 00 00 00 00 32"_hex));
}

TEST_F(AudioLink, ASwipeCrossesTheLinkAndLeavesNothingInTheLog) {
    const LogCapture log;
    const Card& card = cards::debitStripe;
    reader.reply = ZezovChannelFrame{.payload = zezovSwipePacket(card)}.toHost();
    sendCommand();
    runFor(1s);
    ASSERT_EQ(core.results.size(), 1U);
    Bytes packet = core.results[0].channelData;

    const TextDict data = decodeTrackDataPacketFormat(packet, kIntegratedClient);
    EXPECT_EQ(data["PAN"].toStdString(), card.pan);
    EXPECT_EQ(data["maskedPAN"].toStdString(), card.maskedPan('X'));
    EXPECT_EQ(data["ksn"], "FFFF2015000001E00001");
    const std::string random = data["randomNumber"].toStdString();
    EXPECT_EQ(openZezovTrack(data["encTrack2"].toStdString(), random), card.track2());
    EXPECT_EQ(openZezovTrack(data["encTrack3"].toStdString(), random), card.track3());
    EXPECT_EQ(openZezovTrack(data["encTrack2"].toStdString(), "0000000000000000"), std::nullopt);

    packet[40] ^= 0x04;
    EXPECT_EQ(decodeTrackDataPacketFormat(packet, kIntegratedClient), (TextDict{{"Error", "CRCError"}}));
    EXPECT_FALSE(log.reveals(card.pan));
    EXPECT_FALSE(log.reveals(ByteView(packet).subspan(8, 8)));
}

TEST_F(AudioLink, TonesAndTheFrameAfterThemAreHeard) {
    core.take(kSwiperClient);
    transport.GenerateTone_FreqAndCommand(1000, 0.1, 0x1E, false, "0102"_hex);
    runFor(1s);
    transport.GenerateTone_Frequency(1000, 0.1, 7000, 0.2);
    runFor(1s);

    EXPECT_THAT(reader.heard, ElementsAre(withZezovCrc8("1E 02 0102"_hex)));
    ASSERT_EQ(reader.tones.size(), 3U);
    EXPECT_NEAR(reader.tones[0].frequency, 1000, 10);
    EXPECT_NEAR(reader.tones[2].frequency, 7000, 10);
    EXPECT_NEAR(reader.tones[2].length / 1ms, 200, 2);
    EXPECT_EQ(transport.getDebugHexString_SendByte(), "1000 + 7000");
}

TEST_F(AudioLink, UnpluggingMidWaveSilencesItAndASendThenFindsNoDevice) {
    transport.setOutputFrequency(3000);
    sendCommand(Bytes(250, 0x5A));
    runFor(150ms);
    reader.setPresent(false);
    runFor(100ms);
    EXPECT_FALSE(transport.isSignalPlaying());
    sendCommand();
    reader.setPresent(true);
    runFor(1s);
    EXPECT_THAT(core.takeEvents(), ElementsAre("state 2", "unplugged", "event 0", "plugged"));
    EXPECT_THAT(reader.heard, IsEmpty());

    transport.setDetectDeviceChange(false);
    reader.setPresent(false);
    runFor(1s);
    sendCommand();
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 0"));
}

TEST_F(AudioLink, AnInterruptionStopsTheLinkAndTheNextSendRevivesIt) {
    ASSERT_TRUE(transport.startGA_GenericAudioController());
    jack.setInterrupted(true);
    sendCommand();
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 5", "state 0", "event 2"));
    jack.setInterrupted(false);
    sendCommand();
    runFor(1s);
    EXPECT_EQ(reader.heard.size(), 1U);
}

// The session is set up again after each, and that fails too: without a route there is no telling the input.
TEST_F(AudioLink, ALostRouteIsReportedOncePerRead) {
    const LogCapture log;
    jack.hidesRoute = true;
    EXPECT_FALSE(transport.isDevicePresent());
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 9", "event 1"));
    EXPECT_TRUE(log.text().contains("ERROR GETTING INPUT AVAILABILITY!"));
    runFor(250ms);
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 9", "event 1", "unplugged", "event 9", "event 1"));

    jack.hidesRoute = false;
    jack.missesMicrophone = true;
    for (int read = 1; read < 9; ++read) transport.isDevicePresent();
    EXPECT_THAT(core.events, IsEmpty());
    transport.isDevicePresent();
    EXPECT_THAT(core.events, ElementsAre("event 9"));
}

TEST_F(AudioLink, AHeadsetIsTheRouteWithAMicrophone) {
    const AE1_AudioController session([](AudioEvent) {});
    struct Case {
        bool isPresent;
        bool missesMicrophone;
        bool hidesRoute;
        RouteType route;
    };
    const Case cases[] = {
        {true, false, false, RouteType::HeadsetInOut},
        {true, true, false, RouteType::None},
        {false, false, false, RouteType::Speaker},
        {true, false, true, RouteType::None},
    };
    for (const auto& [isPresent, missesMicrophone, hidesRoute, route] : cases) {
        reader.setPresent(isPresent);
        jack.missesMicrophone = missesMicrophone;
        jack.hidesRoute = hidesRoute;
        const bool isHeadset = route == RouteType::HeadsetInOut;
        EXPECT_EQ(session.IsHeadSetPluggedIn(), isHeadset);
        EXPECT_EQ(AE1_AudioController::routeType(), route);
        EXPECT_EQ(AE1_AudioController::noAudioInput(), !isHeadset);
    }

    // The jack has one volume, so both music players are logged at it.
    const LogCapture log;
    session.recordOriginalAudioVolumeLevel();
    EXPECT_TRUE(log.text().contains("amm.volume:0.50") && log.text().contains("amm2.volume:0.50"));
}

TEST_F(AudioLink, AnInterruptionIsToldWhenItBeginsAndWhenItEnds) {
    std::vector<AudioEvent> events;
    AE1_AudioController session([&](AudioEvent event) { events.push_back(event); });
    session.setupAudioSession();
    jack.setInterrupted(true);
    EXPECT_TRUE(session.isAudioBeingInterrupted());
    jack.setInterrupted(false);
    EXPECT_FALSE(session.isAudioBeingInterrupted());
    EXPECT_THAT(events, ElementsAre(AudioEvent::InterruptionBegan, AudioEvent::InterruptionDeactivated,
                                    AudioEvent::InterruptionEnded));
}

TEST_F(AudioLink, AFailedStartIsReportedAndCanBeTriedAgain) {
    jack.failsToStart = true;
    EXPECT_FALSE(transport.startGA_GenericAudioController());
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 2"));
    EXPECT_TRUE(QFile::exists(AE1_Recoverwav::clipPath()));

    jack.failsToStart = false;
    sendCommand();
    runFor(4s);
    EXPECT_EQ(reader.heard.size(), 1U);
    EXPECT_FALSE(QFile::exists(AE1_Recoverwav::clipPath()));
}

TEST_F(AudioLink, SessionFaultsHaveTheirOwnEvents) {
    transport.stopGA_GenericAudioController();
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 8"));
    jack.playsOtherAudio = true;
    EXPECT_FALSE(transport.startGA_GenericAudioController());
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 11"));
    jack.playsOtherAudio = false;
    // The session was prepared when the transport was made, and is prepared again only after a fault of the route.
    jack.refusesSession = true;
    EXPECT_TRUE(transport.startGA_GenericAudioController());
    transport.stopGA_GenericAudioController();
    jack.hidesRoute = true;
    transport.isDevicePresent();
    EXPECT_FALSE(AE1_AudioController::sessionInitialised());
    jack.hidesRoute = false;
    core.takeEvents();
    const LogCapture log;
    transport.startGA_GenericAudioController();
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 1"));
    EXPECT_TRUE(log.text().contains("AELog_Audio_ASI"));
    EXPECT_TRUE(log.text().contains("ERROR INITIALIZING AUDIO SESSION! -50"));
    jack.keepsSessionActive = true;
    transport.stopGA_GenericAudioController();
    EXPECT_THAT(core.takeEvents(), ElementsAre("event 3", "state 0", "event 8"));
}

TEST_F(AudioLink, VolumeIsHeldWhileTheLinkRunsInFront) {
    const auto volumeAfterTurningTo = [&](float volume) {
        jack.setVolume(volume);
        runFor(200ms);
        return jack.volume();
    };
    sendCommand();
    EXPECT_EQ(jack.volume(), 0.85F);
    EXPECT_EQ(volumeAfterTurningTo(0.87F), 0.87F);
    EXPECT_EQ(volumeAfterTurningTo(0.3F), 0.85F);
    appState.setInBackground(true);
    EXPECT_EQ(volumeAfterTurningTo(0.3F), 0.3F);
    appState.setInBackground(false);
    transport.stopGA_GenericAudioController();
    EXPECT_EQ(volumeAfterTurningTo(0.3F), 0.3F);
}

TEST_F(AudioLink, AReleaseFromInsideACallbackEndsEverythingUntilACoreAttachesAgain) {
    core.take(kLegacyClient);
    core.onAnyEvent = [&] { transport.releaseSharedController(); };
    reader.reply = "51 00 00 00 FF"_hex;
    reader.faults.repeat = 1;
    transport.GenerateCommand(0x08, false, {});
    runFor(1s);
    reader.setPresent(false);
    runFor(1s);
    transport.GenerateCommand(0x08, false, {});
    EXPECT_THAT(core.takeEvents(), ElementsAre("state 2", "state 3", "state 4", "event 12", "state 0", "event 7"));
    transport.setDelegate(nullptr);
    EXPECT_TRUE(transport.isReleasedAudioResource());

    transport.setDelegate(&core);
    EXPECT_EQ(transport.objClientCode(), kNoClient);
    core.take(kIntegratedClient);
    reader.setPresent(true);
    reader.reply = ZezovChannelFrame().toHost();
    sendCommand();
    runFor(1s);
    EXPECT_EQ(core.results.size(), 1U);
}

}  // namespace
}  // namespace vantelo::zezov
