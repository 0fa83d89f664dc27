#include <cmath>
#include <numbers>
#include <random>

#include "platform/core/Random.h"
#include "readers/zezov-transport/modem/AE1_CommandGenerator.h"
#include "readers/zezov-transport/modem/AE1_DecoderController.h"
#include "sandbox/readers/zezov/ZezovModem.h"

namespace vantelo::zezov {
namespace {

using sandbox::ZezovVoice;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using Sound = std::vector<Sample>;

// One decoder, fed in cycles of a given size, whose answers are fetched as they are announced.
struct Listener : Owner {
    explicit Listener(int rate, EndDetect method = EndDetect::BySilence) {
        decoder.SetDataRate(rate);
        decoder.setDecodeMethod(method);
        NotificationCenter::observe(*this, AE1_DecoderController::kSignalEnd,
                                    [this] { answers.push_back(decoder.getSignalResult()); });
    }

    std::vector<Bytes> hear(const Sound& sound, std::size_t cycle = 1024) {
        for (std::size_t at = 0; at < sound.size(); at += cycle)
            decoder.decodeSignal(std::span(sound).subspan(at, std::min(cycle, sound.size() - at)));
        return std::exchange(answers, {});
    }

    AE1_DecoderController decoder;
    std::vector<Bytes> answers;
};

// White Gaussian noise, the same with every standard library.
struct Noise {
    double uniform() { return (generator() + 0.5) / 4294967296.0; }
    Sound addTo(Sound sound, double sigma) {
        for (Sample& sample : sound) {
            const double noise = std::sqrt(-2 * std::log(uniform())) * std::cos(2 * std::numbers::pi * uniform());
            sample = static_cast<Sample>(std::clamp(sample + sigma * noise, -32768.0, 32767.0));
        }
        return sound;
    }

    std::mt19937 generator{2015};
};

struct Line {
    int rate;
    double decibels;
    // Frames of any length up to 261 bytes, at any amplitude and polarity, from a clock that is off by 2%.
    bool isHarsh;
    double leastShare;
};

struct ModemBar : testing::TestWithParam<Line> {};

TEST_P(ModemBar, FramesSurviveNoiseWhateverTheCycleSize) {
    constexpr int kFrames = 200;
    constexpr std::size_t kCycles[] = {1, 37, 256, 1024, 4096};
    const Line line = GetParam();
    Listener listener(line.rate);
    Noise noise;
    int intact = 0;
    for (int i = 0; i < kFrames; ++i) {
        ZezovVoice voice{.bitRate = line.rate};
        if (line.isHarsh) {
            const int amplitude = i % 3 == 0   ? 2000
                                  : i % 3 == 1 ? 30000
                                               : 2000 + static_cast<int>(Random::below(28000).value());
            voice.amplitude = i & 1 ? amplitude : -amplitude;
            voice.clockError = i & 2 ? 0.02 : -0.02;
        }
        const Bytes frame = Random::bytes(!line.isHarsh ? 69
                                          : i % 7 == 0  ? 261
                                                        : 5 + Random::below(257).value())
                                .value();
        const double sigma = std::abs(voice.amplitude) / std::pow(10, line.decibels / 20);
        // Noise may add bytes after the frame, which the validators ignore.
        for (const Bytes& answer : listener.hear(noise.addTo(voice.modulate(frame), sigma), kCycles[i % 5]))
            intact += asText(answer).starts_with(asText(frame));
    }
    EXPECT_GE(intact, line.leastShare * kFrames);
    std::cout << intact << " of " << kFrames << " frames intact\n";
}

INSTANTIATE_TEST_SUITE_P(Zezov, ModemBar,
                         testing::Values(Line{7350, 20, true, 0.99}, Line{4000, 20, true, 0.99},
                                         Line{7350, 16, false, 0.95}, Line{4000, 12, false, 0.95}));

TEST(ZezovDecoder, NoiseAloneAndTheOtherRateGiveNoAnswer) {
    for (const auto& [rate, otherRate] : {std::pair(7350, 4000), std::pair(4000, 7350)}) {
        Listener listener(rate);
        Noise noise;
        for (const double sigma : {200, 1000, 10000})
            EXPECT_THAT(listener.hear(noise.addTo(Sound(5 * 44100), sigma)), IsEmpty());
        EXPECT_THAT(listener.hear(ZezovVoice{.bitRate = otherRate}.modulate(Random::bytes(100).value())), IsEmpty());
    }
}

TEST(ZezovDecoder, SettingTheRateMidAnswerDoesNotDisturbIt) {
    Listener listener(7350);
    const Bytes frame = Random::bytes(40).value();
    const Sound sound = ZezovVoice().modulate(frame);
    listener.hear({sound.begin(), sound.begin() + 1500});
    listener.decoder.SetDataRate(7350);
    EXPECT_THAT(listener.hear({sound.begin() + 1500, sound.end()}), ElementsAre(frame));
}

TEST(ZezovDecoder, AnAnswerCanEndAtItsDeclaredLength) {
    const std::pair<Bytes, std::size_t> cases[] = {
        {"20 05 00"_hex, 9}, {"F1 03"_hex, 6}, {"55 00 FF 01"_hex, 406}, {"21 05 00"_hex, 0}};
    for (const auto& [head, length] : cases) {
        Bytes frame = concat(head, Bytes(420, 0x5A));
        const auto answers = Listener(7350, EndDetect::ByLength).hear(ZezovVoice().modulate(frame));
        frame.resize(length);
        EXPECT_EQ(answers, std::vector<Bytes>(length != 0, frame));
    }
}

TEST(ZezovDecoder, OnlyLaterAnswersOfABatchMayHaveAShortPreamble) {
    const Sound whole = ZezovVoice().modulate("C0FFEE"_hex);
    const Sound clipped(whole.begin() + 15 * 8 * 6, whole.end());
    Listener listener(7350);
    listener.decoder.setBatchMode(2);
    EXPECT_THAT(listener.hear(clipped), IsEmpty());
    EXPECT_THAT(listener.hear(whole), ElementsAre("C0FFEE"_hex));
    EXPECT_THAT(listener.hear(clipped), ElementsAre("C0FFEE"_hex));
    EXPECT_THAT(listener.hear(clipped), IsEmpty());
}

TEST(ZezovDecoder, AFourthUnfetchedAnswerOverwritesTheOldest) {
    Listener listener(7350);
    listener.renew();
    for (std::uint8_t i = 1; i <= 4; ++i) listener.hear(ZezovVoice().modulate(Bytes{i}));
    for (const Bytes& expected : {Bytes(), "02"_hex, "03"_hex, "04"_hex, Bytes()})
        EXPECT_EQ(listener.decoder.getSignalResult(), expected);
}

struct ZezovGenerator : testing::Test {
    void play(int callbackCode, double frequency, ByteView frame) {
        generator.audioCallbackCode = callbackCode;
        generator.cmdOutputFrequency = frequency;
        generator.GenerateTone_Command(frame, AE1_CommandGenerator::wavLength(frame.size(), frequency));
    }
    // Left and right.
    std::array<Sound, 2> render(std::size_t frames) {
        Sound block(2 * frames);
        generator.playerCallbackHandler(block);
        std::array<Sound, 2> channels;
        for (std::size_t i = 0; i < block.size(); ++i) channels[i % 2].push_back(block[i]);
        return channels;
    }

    AE1_CommandGenerator generator;
};

TEST_F(ZezovGenerator, WavesHaveTheirExactShapes) {
    play(3, 11025, "80"_hex);
    EXPECT_THAT(render(12)[0], ElementsAre(0, -23170, -32768, -23170, 0, 23170, 32767, 23170, 0, -32768, 0, 32767));

    play(3, 3000, "FF"_hex);
    const auto [left, right] = render(120);
    std::vector<int> changes;
    for (int i = 1; i < 120; ++i)
        if (right[i] != right[i - 1]) changes.push_back(i);
    EXPECT_EQ(right[0], -32768);
    EXPECT_THAT(changes, ElementsAre(7, 14, 21, 29, 36, 44, 51, 58, 65, 73, 80, 88, 95, 102, 109, 117));
    EXPECT_EQ(left, right);
}

TEST_F(ZezovGenerator, EveryClientsRateIsReadableToTheEndOfALongFrame) {
    for (const double frequency : {3000, 3100, 3150, 4000, 11025}) {
        const Bytes frame = Random::bytes(260).value();
        play(3, frequency, concat(Bytes(16), 0x01, frame, 0x00));
        const auto heard = sandbox::ZezovDemodulator().hear(render(44100)[1], 1);
        ASSERT_EQ(heard.size(), 1U) << frequency;
        EXPECT_EQ(std::get<sandbox::HostFrame>(heard[0]).bytes, frame) << frequency;
    }
    // Here the bits outrun the wave's length.
    play(4, 4009, Bytes(2000, 0x55));
    EXPECT_EQ(render(2000 * 89)[0].back(), 0);
}

TEST_F(ZezovGenerator, RoutinesDifferInWhatEachChannelCarries) {
    const std::tuple<int, int, int> cases[] = {{0, 0, 0},           {1, -32760, 0},      {2, 0, 0},
                                               {3, -32768, -32768}, {4, -32768, -32768}, {5, -32760, -32760},
                                               {6, -32760, 0}};
    for (const auto& [code, left, right] : cases) {
        play(code, 3000, "80"_hex);
        EXPECT_THAT(render(1), ElementsAre(ElementsAre(left), ElementsAre(right))) << code;
    }

    generator.GenerateTone_Frequency({11025, 0.01});
    EXPECT_THAT(render(2), ElementsAre(Each(0), ElementsAre(0, 32760)));
    generator.audioCallbackCode = 3;
    EXPECT_THAT(render(2), Each(Each(0)));

    generator.GenerateTone_PlayZero();
    generator.audioCallbackCode = 1;
    generator.GenerateTone_PlayNonStopPowerFreq();
    EXPECT_THAT(render(6), ElementsAre(Each(0), ElementsAre(-32760, 32760, 32760, 32760, 32760, -32760)));
}

}  // namespace
}  // namespace vantelo::zezov
