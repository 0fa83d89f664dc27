/*
 * Feeds arbitrary bytes to the frame validator and to four stream analysers, whose reassembler is
 * given that same validation as its callback. One validator serves the whole input, across the
 * client numbers from 0 to kIntegratedClient, and is reset last.
 */
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/GA_ValidateSignalResult.h"
#include "readers/zezov-transport/bluetooth/StreamReassembler.h"
#include "tools/fuzzers/Fuzzer.h"

// Every validator and every Bluetooth stream, on the input as it is and with the checksums that it lacks.
namespace vantelo::fuzz {

using namespace zezov;

std::vector<Bytes> seeds() {
    return {"27 00 0003 AABB"_hex,        "20 0600 16 0100 AA 00"_hex,
            "22 FF 0004 0002 AA"_hex,     "99 FF 01 AA"_hex,
            "9B 07 0001 D6B9 00 B9"_hex,  "02 09 00 0001 AA 00 03"_hex,
            "F0 05 D0 00 0001 AA 00"_hex, "AA 66 CCBB BB AA 01 BB"_hex,
            "00 15 0000 0002 00F1"_hex};
}

void run(ByteView input) {
    GA_ValidateSignalResult validator([](ValidationState) {});
    const auto validate = [&](ByteView frame, bool isBTv2Data) {
        for (int client = 0; client <= kIntegratedClient; ++client)
            validator.validateSignalResult(client, frame, frame.size() % 2, isBTv2Data);
    };
    validate(input, true);
    validate(withCrc8(input), false);
    // The check byte covers what follows a header of 3 or 6 bytes and goes in before the CRC,
    // which covers it too. The size test keeps subspan within the input.
    for (const std::size_t header : {3, 6})
        if (input.size() >= header) validate(withCrc8(concat(input, SpecialCheckByte(input.subspan(header)))), false);

    StreamReassembler streams(validate, [](int) {});
    const std::function<void(ByteView)> analyses[] = {
        [&](ByteView piece) { streams.handleAnalyseByteStuffingDataForBT(piece); },
        [&](ByteView piece) { streams.handleAnalyseByteStuffingData_C08(piece, 1); },
        [&](ByteView piece) { streams.handleAnalyseByteStuffingData_C10(piece); },
        [&](ByteView piece) { streams.handleAnalyseByteStuffingData_C11(piece); }};
    // Two pieces let a frame span two deliveries: 5 bytes arrive as 2 and 3. Clearing keeps one
    // analyser's leftovers from the next.
    for (const auto& analyse : analyses) {
        analyse(input.first(input.size() / 2));
        analyse(input.subspan(input.size() / 2));
        streams.clear();
    }
    validator.reset();
}

}  // namespace vantelo::fuzz
