/*
 * Throws arbitrary bytes at the card-data decoders, first as they stand and then wrapped so that
 * deeper code sees them. Inputs of two bytes or more are also padded, enciphered with the
 * transport key and put into two enciphered packet shapes. No result is inspected, so an input
 * counts only through what the decoders do while they run.
 */
#include "platform/core/QtBytes.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/MappingBytes.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov-transport/TrackData.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "tools/fuzzers/Fuzzer.h"

// Swipe packets, TLV and mapping bytes. The input also serves as the clear block of the enciphered formats.
namespace vantelo::fuzz {

using namespace zezov;

std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs = {sandbox::zezovSwipePacket(sandbox::cards::debitStripe),
                                 "61 0D C404 36325835 CC02 201F CB01 77"_hex, "01 06 10 622575 8155 05 02 4912"_hex,
                                 "DF8203 81 01 AA 5A 82 0001 BB"_hex, concat("FF F8"_hex, Bytes(330, 0x08))};
    for (const std::uint8_t format : "02 16 1C 36 46 54 55 64"_hex) inputs.push_back(concat(format, Bytes(200, 0x13)));
    return inputs;
}

void run(ByteView input) {
    for (const int client : {kSwiperClient, kLegacyClient}) {
        decodeTrackDataPacketFormat(input, client);
        decodeTrackDataPacketFormat(withCrc8(input), client);
    }
    decodeTrackDataPacketFormat_TlvFormat(input);
    decodeTlv(hexText(input));
    filterTlv(toQString(asText(input)), {"5A"});
    decodeMappingByteCommandFormat(input, std::vector<MappedField>(60));
    if (input.size() < 2) return;

    Bytes block = toBytes(input);
    // Pads to 7 past a multiple of 8, so that the CRC byte completes the last cipher block: 10
    // bytes become 15, and 16 with the CRC.
    block.resize(block.size() / 8 * 8 + 7);
    const Bytes sealed = encipherWithTransportKey(withCrc8(block));
    decodeTrackDataPacketFormat(concat("60 01 000000"_hex, input.first(2), sealed, 0x00), kIntegratedClient);
    decodeTrackDataPacketFormat_TlvFormat(withCrc8(concat("65 00 000000"_hex, bigEndian(sealed.size(), 2), sealed)));
}

}  // namespace vantelo::fuzz
