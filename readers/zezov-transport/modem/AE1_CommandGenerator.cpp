#include "readers/zezov-transport/modem/AE1_CommandGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace vantelo::zezov {
namespace {

constexpr Sample kHigh = INT16_MAX;
constexpr Sample kLow = INT16_MIN;
constexpr Sample kSine45 = 23170;
constexpr Sample kToneAmplitude = 32760;
constexpr double kPowerFrequency = 5000;
constexpr int kSampleRate = AE1_CommandGenerator::kSampleRate;

// A symbol is named after its two half-bit levels.
enum Symbol { k01, k10, k00, k11 };
constexpr Sample kSmoothSymbols[4][4] = {
    {0, kLow, 0, kHigh}, {0, kHigh, 0, kLow}, {0, -kSine45, kLow, -kSine45}, {0, kSine45, kHigh, kSine45}};
constexpr Sample kSquareSymbols[4][4] = {
    {kLow, kLow, kHigh, kHigh}, {kHigh, kHigh, kLow, kLow}, {kLow, kLow, kLow, kLow}, {kHigh, kHigh, kHigh, kHigh}};
// By the previous symbol, then by whether the bit differs from the previous one.
constexpr Symbol kNextSymbol[4][2] = {{k01, k00}, {k10, k11}, {k10, k11}, {k01, k00}};

enum class Form { Silent, Value, Square };

Sample shaped(Sample source, Form form) {
    if (form == Form::Square) return source > 0 ? kToneAmplitude : -kToneAmplitude;
    return form == Form::Value ? source : 0;
}

double phase(double frequency, std::size_t frameIndex) {
    return 2 * std::numbers::pi * frequency * static_cast<double>(frameIndex) / kSampleRate;
}

bool lastsUntil(AE1_CommandGenerator::Tone tone, std::size_t frameIndex) {
    return static_cast<double>(2 * frameIndex + 1) < tone.seconds * (2 * kSampleRate);
}

template <class Write>
void forEachBit(ByteView frame, Write write) {
    for (const std::uint8_t byte : frame)
        for (int bit = 7; bit >= 0; --bit) write((byte >> bit & 1) != 0);
}

}  // namespace

struct AE1_CommandGenerator::StereoFrame {
    Sample left = 0;
    Sample right = 0;
};

struct AE1_CommandGenerator::Routine {
    struct Channels {
        Form left = Form::Silent;
        Form right = Form::Silent;

        StereoFrame operator()(Sample source) const { return {shaped(source, left), shaped(source, right)}; }
    };

    int code;
    Channels wave;
    std::optional<Channels> tones;
    bool hasPrefixBeforeTone = false;
    bool hasPrefixBeforeWave = false;
    bool hasPowerTone = false;
};

const AE1_CommandGenerator::Routine* AE1_CommandGenerator::routine() const {
    using enum Form;
    using Channels = Routine::Channels;
    static constexpr Routine kRoutines[] = {
        {.code = 1, .wave = {Square, Silent}, .hasPowerTone = true},
        {.code = 3, .wave = {Value, Value}},
        {.code = 4,
         .wave = {Value, Value},
         .tones = Channels{Square, Square},
         .hasPrefixBeforeTone = true,
         .hasPrefixBeforeWave = true},
        {.code = 5, .wave = {Square, Square}, .tones = Channels{Square, Square}},
        {.code = 6, .wave = {Square, Silent}, .tones = Channels{Silent, Value}, .hasPrefixBeforeTone = true},
    };
    const auto found = std::ranges::find(kRoutines, audioCallbackCode, &Routine::code);
    return found == std::end(kRoutines) ? nullptr : found;
}

int AE1_CommandGenerator::wavLength(std::size_t byteCount, double frequency) {
    return frequency > 0 ? 2 * static_cast<int>(kSampleRate / frequency * static_cast<double>(byteCount) * 8) : 0;
}

std::string AE1_CommandGenerator::decimalToBinary(int value) {
    return value > 0 ? decimalToBinary(value / 2) + "01"[value % 2] : "";
}

void AE1_CommandGenerator::GenerateTone_Command(ByteView frame, int wavLength, Shape shape) {
    GenerateTone_FreqAndCommand({}, frame, wavLength, shape);
}

void AE1_CommandGenerator::GenerateTone_FreqAndCommand(Tone prefix, ByteView frame, int wavLength, Shape shape) {
    isPlayFrequencyAndNonCmd_ = false;
    isPlayZero_ = frame.empty() || wavLength <= 0 || cmdOutputFrequency <= 0;
    if (isPlayZero_) return;
    prefixTone_ = prefix;
    totalPlayedPackage_ = 0;
    wavResult_.assign(wavLength, 0);
    const bool isBiphase = cmdOutputFrequency > 11024 && cmdOutputFrequency < 11026;
    isBiphase ? writeBiphase(frame, shape) : writeManchester(frame);
}

void AE1_CommandGenerator::GenerateTone_Frequency(Tone first, Tone second) {
    isPlayZero_ = false;
    isPlayFrequencyAndNonCmd_ = true;
    prefixTone_ = first;
    tone_ = second;
    totalPlayedPackage_ = 0;
}

void AE1_CommandGenerator::GenerateTone_PlayZero() {
    isPlayZero_ = true;
    isPlayFrequencyAndNonCmd_ = isPlayNonStopPowerFreq_ = false;
    prefixTone_ = tone_ = {};
    wipe(wavResult_);
}

void AE1_CommandGenerator::GenerateTone_PlayNonStopPowerFreq() {
    isPlayZero_ = isPlayFrequencyAndNonCmd_ = false;
    isPlayNonStopPowerFreq_ = true;
}

void AE1_CommandGenerator::put(std::size_t frameIndex, Sample left, Sample right) {
    if (2 * frameIndex + 1 >= wavResult_.size()) return;
    wavResult_[2 * frameIndex] = left;
    wavResult_[2 * frameIndex + 1] = right;
}

// The level changes at every bit boundary, and in the middle of a bit that equals the one before it.
void AE1_CommandGenerator::writeBiphase(ByteView frame, Shape shape) {
    const auto& symbols = shape == Shape::Smooth ? kSmoothSymbols : kSquareSymbols;
    std::size_t position = 0;
    Symbol symbol = k01;
    bool previousBit = false;
    forEachBit(frame, [&](bool bit) {
        symbol = kNextSymbol[symbol][bit != std::exchange(previousBit, bit)];
        for (const Sample value : symbols[symbol]) put(position++, value, value);
    });
}

// One square period a bit: the clock on the left, the data on the right.
void AE1_CommandGenerator::writeManchester(ByteView frame) {
    std::size_t position = 0;
    forEachBit(frame, [&](bool bit) {
        // The order and precision of these operations decide on which frame a bit ends. Regrouped, they round a
        // position on the grid to just above it, and a bit comes out twice as long.
        const double boundary = std::ceil((static_cast<double>(position) * cmdOutputFrequency) * (1.0 / kSampleRate));
        const auto end =
            static_cast<std::size_t>(static_cast<float>(boundary + 1) * float{kSampleRate} / cmdOutputFrequency);
        const std::size_t middle = (position + end) / 2;
        for (; position < end; ++position) {
            const bool isFirstHalf = position < middle;
            put(position, isFirstHalf ? kHigh : kLow, isFirstHalf == bit ? kLow : kHigh);
        }
    });
}

bool AE1_CommandGenerator::isPrefixDue(const Routine& routine) const {
    return prefixTone_.seconds > 0 &&
           (isPlayFrequencyAndNonCmd_ ? routine.hasPrefixBeforeTone : routine.hasPrefixBeforeWave);
}

bool AE1_CommandGenerator::isPlaying() const {
    const Routine* current = routine();
    if (isPlayZero_ || !current) return false;
    if (isPrefixDue(*current)) return true;
    if (isPlayFrequencyAndNonCmd_) return current->tones && lastsUntil(tone_, totalPlayedPackage_);
    return 2 * totalPlayedPackage_ + 1 < wavResult_.size();
}

auto AE1_CommandGenerator::nextFrame(const Routine& routine) -> StereoFrame {
    const auto play = [&](Tone tone) {
        const double source = std::sin(phase(tone.frequency, totalPlayedPackage_++)) * kToneAmplitude;
        return (*routine.tones)(static_cast<Sample>(source));
    };
    if (isPrefixDue(routine)) {
        if (lastsUntil(prefixTone_, totalPlayedPackage_)) return play(prefixTone_);
        prefixTone_ = {};
        totalPlayedPackage_ = 0;
    }
    if (isPlayFrequencyAndNonCmd_)
        return routine.tones && lastsUntil(tone_, totalPlayedPackage_) ? play(tone_) : StereoFrame();
    // Both channels carry the wave's right side; its left is only a clock.
    const std::size_t index = 2 * totalPlayedPackage_ + 1;
    if (index >= wavResult_.size()) return {};
    ++totalPlayedPackage_;
    return routine.wave(wavResult_[index]);
}

void AE1_CommandGenerator::playerCallbackHandler(std::span<Sample> block) {
    const Routine* current = routine();
    if (isPlayZero_ || !current) return;
    const bool isPowered = current->hasPowerTone && isPlayNonStopPowerFreq_;
    if (!isPowered && !isPlaying()) return;
    for (std::size_t j = 0; j < block.size() / 2; ++j) {
        const auto [left, right] = nextFrame(*current);
        block[2 * j] = left;
        block[2 * j + 1] = isPowered ? shaped(std::sin(phase(kPowerFrequency, j)) > 0, Form::Square) : right;
    }
}

}  // namespace vantelo::zezov
