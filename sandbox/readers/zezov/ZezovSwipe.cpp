#include "sandbox/readers/zezov/ZezovSwipe.h"

#include "platform/core/Random.h"
#include "sandbox/readers/zezov/ZezovFrames.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

constexpr std::size_t kRandomSize = 8;

Bytes trackKey(ByteView randomNumber) {
    const Bytes acquirerKey = "2015A1B2C3D4E5F6 0718293A4B5C6D7E"_hex;
    return diversify(acquirerKey, randomNumber);
}

Bytes packed(std::string digits, std::size_t size) {
    digits.resize(2 * size, 'F');
    return fromHex(digits).value();
}

Bytes trackField(const std::string& track, std::size_t size, ByteView randomNumber) {
    return concat(track.size(), sealZezovTrack(track, size, randomNumber));
}

}  // namespace

Bytes zezovTransportKey() {
    return "5C08E2A7D94F316B 0E7AC25D89F14B36"_hex;
}

Bytes sealZezovTrack(std::string_view track, std::size_t fieldSize, ByteView randomNumber) {
    Bytes field = toBytes(asBytes(track));
    field.resize(fieldSize);
    return encryptCbc(trackKey(randomNumber), field);
}

std::optional<std::string> openZezovTrack(std::string_view encTrack, std::string_view randomNumber) {
    const auto field = fromHex(encTrack), random = fromHex(randomNumber);
    if (!field || !random || random->size() != kRandomSize) return std::nullopt;
    std::string track(asText(decryptCbc(trackKey(*random), *field)));
    track.erase(track.find_last_not_of('\0') + 1);
    if (track.empty() || track.find_first_not_of("0123456789=") != std::string::npos) return std::nullopt;
    return track;
}

Bytes zezovSwipePacket(const Card& card, ByteView ksn) {
    // Header, masked number, expiry, name, service code, KSN and track 2; then track 3, number and random number.
    constexpr std::uint8_t kFields = 0xFD, kMoreFields = 0xC8;
    const Bytes random = Random::bytes(kRandomSize).value();
    const std::string& pan = card.pan;
    std::string name = card.holder;
    name.resize(26, ' ');
    Bytes block =
        concat(Bytes(2), pan.size(), packed(pan.substr(0, 6) + pan.substr(pan.size() - 4), 5), packed(card.expiry, 2),
               asBytes(name), packed(card.serviceCode, 2), 2 * ksn.size(), ksn, trackField(card.track2(), 40, random),
               trackField(card.track3(), 112, random), pan.size(), packed(pan, 10), random.size(), random, 0x00);
    // The block's own CRC is the last byte of its last cipher block.
    block.resize(block.size() / 8 * 8 + 7);
    const Bytes enciphered = encryptCbc(zezovTransportKey(), withZezovCrc8(block));
    return withZezovCrc8(concat("60 00 00"_hex, bigEndian(enciphered.size(), 2), kFields, kMoreFields, enciphered));
}

}  // namespace vantelo::sandbox
