#include <gmock/gmock.h>

#include "platform/core/Random.h"
#include "readers/aldun/audio/FskEncoder.h"
#include "readers/aldun/audio/VocRecorder.h"
#include "readers/aldun/protocol/Frames.h"
#include "sandbox/readers/aldun/AldunAudioReader.h"

namespace vantelo::aldun {
namespace {

using sandbox::AldunAudioReader;
using Sound = std::vector<Sample>;
using Frames = std::vector<Bytes>;

Bytes frameOfSize(std::size_t size) {
    return AldunAudioReader::replyFrame(0x0934, 0, Random::bytes(size - 10).value());
}

// A receive chain, and a noisy line into it.
template <class Chain>
struct Line {
    explicit Line(const AldunAudioReader::Modem& modem) : keying(modem.reply) {}

    void say(ByteView frame, std::size_t silenceBefore) {
        sound.resize(sound.size() + silenceBefore);
        std::ranges::copy(AldunAudioReader::modulate(frame, keying), std::back_inserter(sound));
    }

    Frames decode() {
        sound.resize((sound.size() / block + 4) * block);
        for (Sample& sample : sound) sample += static_cast<int>(Random::below(401).value()) - 200;
        Frames frames;
        for (std::size_t at = 0; at < sound.size(); at += block)
            if (const auto frame = chain.decode(std::span(sound).subspan(at, block))) frames.push_back(toBytes(*frame));
        sound.clear();
        return frames;
    }

    Frames carry(ByteView frame, std::size_t silenceBefore = 0) {
        say(frame, silenceBefore);
        return decode();
    }

    const AldunAudioReader::Keying keying;
    const std::size_t block = keying.sampleRate / 5 + 1;
    Chain chain;
    Sound sound;
};

template <class Chain>
void expectFramesAtAnyOffsetAndNoDamagedOnes(const AldunAudioReader::Modem& modem) {
    Line<Chain> line(modem);
    // The block's edge moves through the whole onset.
    for (std::size_t beforeEdge = 0; beforeEdge < 260; beforeEdge += 3) {
        Bytes frame = frameOfSize(11 + Random::below(100).value());
        ASSERT_EQ(line.carry(frame, line.block - beforeEdge), Frames{frame}) << beforeEdge;
    }
    Bytes damaged = frameOfSize(20);
    damaged.back() ^= 1;
    EXPECT_EQ(line.carry(damaged), Frames{});
    // A reply whose length was damaged keeps back none behind it in the same burst.
    Bytes claimsMore = frameOfSize(20);
    claimsMore[1] ^= 1 << 1;
    const Bytes sound = frameOfSize(30);
    EXPECT_EQ(line.carry(concat(claimsMore, sound)), Frames{sound});
    EXPECT_EQ(line.carry(frameOfSize(2000)), Frames{});
    const Bytes longest = frameOfSize(450);
    EXPECT_EQ(line.carry(longest), Frames{longest});
    EXPECT_FALSE(line.chain.put(Sound(8193)));
}

TEST(AldunDemodulators, ZeroCrossDecodesAcrossBlockEdges) {
    expectFramesAtAnyOffsetAndNoDamagedOnes<ZeroCrossDemod>(AldunAudioReader::kPlain1000);
}

TEST(AldunDemodulators, DelayMultiplyDecodesAcrossBlockEdges) {
    expectFramesAtAnyOffsetAndNoDamagedOnes<DelayMultiplyDemod>(AldunAudioReader::kSigned1200);
}

TEST(AldunDemodulators, F2F4kDecodesAcrossBlockEdges) {
    expectFramesAtAnyOffsetAndNoDamagedOnes<F2F4kDemod>(AldunAudioReader::kFast4000);
}

TEST(AldunDemodulators, FramesOutsideAChainsSizesAreNotDelivered) {
    Line<ZeroCrossDemod> slow(AldunAudioReader::kPlain1000);
    Line<F2F4kDemod> fast(AldunAudioReader::kFast4000);
    const Bytes tiny = "6D 0003 010203 6E"_hex, largest = frameOfSize(500);
    EXPECT_EQ(slow.carry(tiny), Frames{tiny});
    EXPECT_EQ(fast.carry(tiny), Frames{});
    EXPECT_EQ(slow.carry(largest), Frames{largest});
    EXPECT_EQ(fast.carry(largest), Frames{largest});
    EXPECT_EQ(slow.carry(frameOfSize(501)), Frames{});
    EXPECT_EQ(fast.carry(frameOfSize(501)), Frames{});
}

TEST(AldunDemodulators, F2F4kQueuesFramesAndDropsTheOldestWhenFull) {
    Line<F2F4kDemod> line(AldunAudioReader::kFast4000);
    const Frames small = {frameOfSize(12), frameOfSize(13)};
    line.say("42"_hex, 0);
    for (const Bytes& frame : small) line.say(frame, frame == small.front() ? 0 : 200);
    EXPECT_EQ(line.decode(), small);

    // With three bytes for each entry these are one byte too many.
    const Frames large = {frameOfSize(338), frameOfSize(339), frameOfSize(339)};
    for (const Bytes& frame : large) line.say(frame, 200);
    line.sound.resize(line.sound.size() + 200);
    for (const Sample& sample : line.sound) {
        line.chain.put({&sample, 1});
        line.chain.process();
    }
    line.sound.clear();
    EXPECT_EQ(line.decode(), (Frames{large[1], large[2]}));
}

TEST(AldunEncoder, PadsAndSignsFramesByProfile) {
    const Bytes command(250, 7);
    EXPECT_EQ(announcedSize(FskEncoder(Fsk1200).frame(command)), 262);
    EXPECT_EQ(announcedSize(FskEncoder(Fsk1000).frame(command)), 258);
    EXPECT_EQ(announcedSize(FskEncoder(F2F4k).frame(command)), 254);
    EXPECT_EQ(FskEncoder(Fsk1000).frame(Bytes(247)).size(), 251);
    EXPECT_EQ(FskEncoder(Fsk1000).frame(Bytes(252)).size(), 256);
}

TEST(AldunEncoder, SamplesKeepTheirTimingAndPhase) {
    const Bytes command = "000200"_hex;
    EXPECT_EQ(FskEncoder(F2F4k).encode(command).size(), 64 + 800 + 7 * 80 + 24);
    FskEncoder square(Fsk1000), sine(Fsk1200);
    EXPECT_THAT(square.encode(command).subspan(63, 2), testing::ElementsAre(0, 32767));

    const auto samples = sine.encode(command);
    EXPECT_NEAR(samples.size(), (400 + 110 + 3) * 40 / 3, 1);
    // The steepest step of a 2200 Hz sine at 16000 Hz.
    for (std::size_t i = 1; i < samples.size(); ++i) ASSERT_LT(std::abs(samples[i] - samples[i - 1]), 27500) << i;

    for (const FskProfile* profile : {&Fsk1000, &Fsk1200, &F2F4k}) {
        FskEncoder encoder(*profile);
        EXPECT_NEAR(encoder.encode(Bytes(profile->longestCommand)).size(), 63900, 100);
        EXPECT_TRUE(encoder.encode(Bytes(profile->longestCommand + 1)).empty());
    }
}

}  // namespace
}  // namespace vantelo::aldun
