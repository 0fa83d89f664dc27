#include "platform/core/ByteReader.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "sandbox/wire/Ciphers.h"
#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TagTables.h"
#include "sdk/FrameBuffer.h"
#include "sdk/PlatformHost.h"
#include "tools/fuzzers/Fuzzer.h"

// What a reader can send. The input is a form, a chip step and then the bytes: as they come off the link, or a
// command, a status and data to be framed, or a track text to be enciphered and framed as a swipe.
namespace vantelo::fuzz {
namespace {

using namespace businesslib;
using Reader = sandbox::LibraryReader;

enum Form : std::uint8_t { kRaw, kFramed, kSwiped, kFormCount };

const Bytes kKey(16, 0x42), kRandom(8, 0x17), kTracks = "6222001234567890D4912F3B 9912D3 3B"_hex;

struct Dispatch : sdk::FrameBufferDelegate {
    void onReadFrame(const Bytes& frame, int) override { businesslib_recv_mpos(frame); }
};

Bytes trackBlock(ByteView tracks) {
    return sandbox::encryptEcb(kKey, sandbox::padded(concat(kRandom, Bytes(20), tracks)));
}

void connectReader(IcStep step) {
    sdk::installPlatformHost();
    state() = {.gdevicesn_buf = "04110000000100000000",
               .grandom_buf = kRandom,
               .pin_key_string = kKey,
               .encrypt_key_string = kKey,
               .gICTradeStatus = step};
    businesslib_init(R"({"work_mode":3,"encrypt_type":{"type":1}})");
}

}  // namespace

std::vector<Bytes> seeds() {
    Bytes chip = "02"_hex;
    for (const std::uint32_t tag : findPbocGroup(2, 2)->requestTags)
        append(chip, sandbox::tlv(tag, tag == 0x57 ? trackBlock(kTracks) : Bytes(GetTagLenRange(tag)->min)));
    return {concat(kRaw, 0, Reader::replyFrame(Reader::kCancel, 0), "02 00 0001 55 54 40"_hex),
            concat(kFramed, "00 E101 00"_hex, Bytes(29)),
            concat(kFramed, "00 E104 00"_hex, Bytes(22)),
            concat(kFramed, "00 E213 00"_hex, Bytes(8)),
            concat(kFramed, "00 E221 00"_hex, Bytes(18), asBytes("VT-S40"), Bytes(2)),
            concat(kFramed, "02 E302 00"_hex, chip),
            concat(kFramed, "03 E302 00 9908"_hex, Bytes(8)),
            concat(kFramed, "04 E302 00 00 9F270140"_hex),
            concat(kSwiped, 0, kTracks)};
}

void run(ByteView input) {
    ByteReader in(input);
    const int form = in.u8() % kFormCount;
    connectReader(static_cast<IcStep>(in.u8() % 5));
    if (form == kRaw) {
        businesslib_recv_mpos(input.subspan(in.position()));
        Dispatch dispatch;
        sdk::FrameBuffer buffer(&dispatch);
        while (!in.atEnd()) buffer.read(in.take(std::min<std::size_t>(20, in.remaining())));
    } else if (form == kFramed) {
        const std::uint16_t command = in.u16();
        const std::uint8_t status = in.u8();
        businesslib_recv_mpos(Reader::replyFrame(command, status, in.rest()));
    } else {
        businesslib_recv_mpos(Reader::replyFrame(Reader::kReadCard, 0, concat(Bytes(5), trackBlock(in.rest()))));
    }
}

}  // namespace vantelo::fuzz
