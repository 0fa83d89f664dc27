// The three demodulators, on raw samples and on bytes spoken as a reader would.

#include "readers/aldun/audio/VocRecorder.h"
#include "readers/aldun/protocol/Frames.h"
#include "sandbox/readers/aldun/AldunAudioReader.h"
#include "tools/fuzzers/Fuzzer.h"

namespace vantelo::fuzz {
namespace {

using sandbox::AldunAudioReader;

template <class Chain>
void demodulate(const AldunAudioReader::Modem& modem, std::size_t blockSize, ByteView bytes) {
    // The bytes as a frame, then as a signal that follows a preamble, then silence.
    std::vector<Sample> sound = AldunAudioReader::modulate(bytes, modem.reply);
    sound.resize(sound.size() + 2 * blockSize + 100);
    std::ranges::copy(AldunAudioReader::modulate({}, modem.reply), std::back_inserter(sound));
    for (const std::uint8_t byte : bytes) sound.insert(sound.end(), 1 + byte % 8, static_cast<Sample>(byte << 8));
    sound.resize(sound.size() + 2 * blockSize + 100);

    const auto chain = std::make_unique<Chain>();
    for (std::size_t at = 0; at + blockSize <= sound.size(); at += blockSize) {
        const std::optional<ByteView> frame = chain->decode(std::span(sound).subspan(at, blockSize));
        if (frame && !aldun::leadingReply(*frame)) std::abort();
    }
}

}  // namespace

// The chain, the size of a block, then the bytes.
std::vector<Bytes> seeds() {
    const Bytes frame = AldunAudioReader::replyFrame(0x0200, 0, "0102030405060708"_hex);
    return {concat("00 C8"_hex, frame), concat("01 05"_hex, frame), concat("02 FF"_hex, frame)};
}

void run(ByteView input) {
    ByteReader in(input);
    const int chain = in.u8() % 3;
    const std::size_t blockSize = 1 + 8 * in.u8();
    if (chain == 0) demodulate<aldun::ZeroCrossDemod>(AldunAudioReader::kPlain1000, blockSize, in.rest());
    if (chain == 1) demodulate<aldun::DelayMultiplyDemod>(AldunAudioReader::kSigned1200, blockSize, in.rest());
    if (chain == 2) demodulate<aldun::F2F4kDemod>(AldunAudioReader::kFast4000, blockSize, in.rest());
}

}  // namespace vantelo::fuzz
