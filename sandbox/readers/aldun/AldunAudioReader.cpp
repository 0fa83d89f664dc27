/*
 * Turns the sound on the jack into commands and replies into sound. hear() gathers samples into
 * burst_ until silence ends them; onBurst() demodulates them, takes out one frame, checks its MAC
 * where the model asks for one, and hands the command to execute(). Replies come back through
 * transmit(), which speaks them at the rates and tones of modem.reply.
 */
#include "sandbox/readers/aldun/AldunAudioReader.h"

#include <complex>
#include <numbers>

#include "platform/core/QtBytes.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

using Keying = AldunAudioReader::Keying;

// Counted in samples: 2.5 ms at 16000 a second. A lone zero inside a tone does not end a burst.
constexpr std::size_t kSilenceAfterBurst = 40;
constexpr std::size_t kMacSize = 4;

double angularStep(int tone, const Keying& keying) {
    return 2 * std::numbers::pi * tone / keying.sampleRate;
}

// Correlates the samples with a complex wave and squares the size of the sum, so the phase at
// which the tone starts hardly matters.
double energyAt(int tone, std::span<const Sample> samples, const Keying& keying) {
    std::complex<double> sum;
    for (std::size_t i = 0; i < samples.size(); ++i)
        sum += std::polar(1.0, angularStep(tone, keying) * i) * (1.0 * samples[i]);
    return std::norm(sum);
}

// The phone's sound comes clean and on time, so each bit is simply the stronger tone in its slot.
Bytes demodulate(std::span<const Sample> burst, const Keying& keying) {
    const std::size_t bitCount = burst.size() * keying.bitRate / keying.sampleRate;
    const auto bit = [&](std::size_t index) {
        // Multiplying before dividing keeps the slots from drifting: at 16000 samples and 1200
        // bits a second, slots 1, 2 and 3 start at samples 13, 26 and 40.
        const auto slot = burst.subspan(index * keying.sampleRate / keying.bitRate, keying.sampleRate / keying.bitRate);
        return energyAt(keying.toneOfOne, slot, keying) > energyAt(keying.toneOfZero, slot, keying);
    };
    Bytes bytes;
    for (std::size_t at = 0; at + 10 <= bitCount; ++at) {
        // A one here is an idle line. A zero starts a byte: eight bits follow, lowest first, and
        // without a closing one the byte is dropped.
        if (bit(at)) continue;
        std::uint8_t byte = 0;
        for (int place = 0; place < 8; ++place) byte |= bit(++at) << place;
        if (bit(++at)) bytes.push_back(byte);
    }
    return bytes;
}

constexpr Keying kCommand1200{16000, 1200, 1200, 2200};
constexpr Keying kReply1000{8000, 1000, 1000, 2000, 0, 100};
constexpr Keying kBoth4000{32000, 4000, 4000, 8000, 0, 100};

}  // namespace

const AldunAudioReader::Modem AldunAudioReader::kPlain1000{{16000, 1000, 1000, 2000}, kReply1000, false};
const AldunAudioReader::Modem AldunAudioReader::kSigned1000{kCommand1200, kReply1000, true};
const AldunAudioReader::Modem AldunAudioReader::kSigned1200{kCommand1200, {8000, 1200, 1200, 2200, 160, 80}, true};
const AldunAudioReader::Modem AldunAudioReader::kFast4000{kBoth4000, kBoth4000, false};

void AldunAudioReader::setPresent(bool isPresent) {
    if (isPresent != this->isPresent()) jack_.plug(isPresent ? this : nullptr);
}

void AldunAudioReader::onUnplugged() {
    burst_.clear();
    endRead();
}

void AldunAudioReader::hear(std::span<const Sample> samples, AudioFormat format) {
    if (format.sampleRate != modem.command.sampleRate) return;
    for (const Sample sample : samples) {
        // Zeros before the first sound are not kept, and that first sound also resets silence_.
        if (sample != 0 || !burst_.empty()) burst_.push_back(sample);
        silence_ = sample == 0 ? silence_ + 1 : 0;
        if (silence_ == kSilenceAfterBurst && !burst_.empty()) onBurst(std::exchange(burst_, {}));
    }
}

void AldunAudioReader::onBurst(std::span<const Sample> burst) {
    Bytes bytes = demodulate(burst.first(burst.size() - kSilenceAfterBurst), modem.command);
    // The burst ends in the 40 zeros that hear() waited for, so this cut cannot run past its
    // start.
    const std::optional<Bytes> data = takeFrame(bytes);
    if (!data || data->size() < kMacSize) return;
    if (!modem.checksMac) return execute(*data, true);
    const ByteView command = ByteView(*data).first(data->size() - kMacSize);
    const Bytes expected = encryptEcb(frameKey, fold(command));
    // Only the first four bytes of the cipher block are the MAC. A wrong one still goes to
    // execute(), which counts and refuses it.
    execute(command, std::equal(data->end() - kMacSize, data->end(), expected.begin()));
}

std::vector<Sample> AldunAudioReader::modulate(ByteView frame, const Keying& keying, int amplitude) {
    std::vector<bool> bits;
    for (int i = 0; i < 2 * keying.preamblePairs; ++i) bits.push_back(i % 2);
    bits.insert(bits.end(), keying.preambleOnes, true);
    // A zero, the byte from its lowest bit, and a one: 0x6D becomes 0x2DA and is sent as 0
    // 10110110 1.
    for (const std::uint8_t byte : frame)
        for (int place = 0; place < 10; ++place) bits.push_back((0x200 | byte << 1) >> place & 1);
    bits.insert(bits.end(), 3, true);

    std::vector<Sample> samples(bits.size() * keying.sampleRate / keying.bitRate);
    double phase = std::numbers::pi / 8;  // No sample then falls on a zero crossing.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(phase);
        // Adding to one running phase keeps the wave unbroken where the tone changes.
        phase +=
            angularStep(bits[i * keying.bitRate / keying.sampleRate] ? keying.toneOfOne : keying.toneOfZero, keying);
    }
    return samples;
}

// The phone reads one frame from a block of its recording, so a quarter of a second parts two replies.
void AldunAudioReader::transmit(const Bytes& frame) {
    if (!isPresent()) return;
    speak(modulate(frame, modem.reply));
    speak(std::vector<Sample>(modem.reply.sampleRate / 4));
}

// The models that check a MAC give eight bytes of KSN and ten of serial, and no version.
Bytes AldunAudioReader::ksnReply() const {
    if (!modem.checksMac) return AldunReader::ksnReply();
    // Cut or filled with zeros to ten characters: "1234567" gives "1234567000", and its last eight
    // are "34567000".
    const QByteArray number = serial().toLatin1().leftJustified(10, '0', true);
    return concat(viewOf(number).last(8), viewOf(number));
}

}  // namespace vantelo::sandbox
