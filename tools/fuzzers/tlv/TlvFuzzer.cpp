/*
 * Feeds the same bytes to three TLV parsers in turn and aborts when a result breaks a rule, which
 * is how a failure shows. The three walks share no state. The first and last also encode what they
 * parsed and parse that again, while the middle one only checks where its results lie.
 */
#include "platform/core/QtBytes.h"
#include "readers/zezov-transport/Tlv.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Tlv.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"
#include "tools/fuzzers/Fuzzer.h"

// The three readers of TLV: the library's, the kernel's and the ZEZOV readers'. What each finds lies within the
// input, and what it writes back reads the same again.
namespace vantelo::fuzz {
namespace {

// An empty part passes wherever it points. Otherwise both ends must lie inside: in an input of 10
// bytes, a part of 3 bytes at offset 8 aborts, as 11 > 10.
void within(ByteView input, ByteView part) {
    if (!part.empty() && (part.data() < input.data() || part.data() + part.size() > input.data() + input.size()))
        std::abort();
}

void walkLibrary(ByteView input) {
    const businesslib::TlvWalk walk = businesslib::walkTlvs(input);
    Bytes written;
    for (const businesslib::Tlv& object : walk.objects) {
        within(input, object.whole);
        append(written, businesslib::encodeTlv(object.tag, object.value));
    }
    // The first walk may be incomplete, but bytes that the encoder wrote must be read to their
    // end. Only tags and values are compared, so a length may be written in another form.
    const businesslib::TlvWalk again = businesslib::walkTlvs(written);
    if (!again.isComplete || again.objects.size() != walk.objects.size()) std::abort();
    for (std::size_t i = 0; i < again.objects.size(); ++i)
        if (again.objects[i].tag != walk.objects[i].tag ||
            !std::ranges::equal(again.objects[i].value, walk.objects[i].value))
            std::abort();
}

void walkKernel(ByteView input) {
    using namespace businesslib::pboc;
    if (const auto objects = parseObjects(input))
        for (const DataObject& object : *objects) within(input, object.encoded);
    for (const auto& object : {firstObject(input), onlyObject(input), exactObject(input)})
        if (object) within(input, object->encoded);
    // The first byte serves as the tag asked for, 0x6F in the first seed, so the input must not be
    // empty.
    if (!input.empty()) parseTemplate(input, input[0]);
    parseList(input);
}

void walkZezov(ByteView input) {
    const zezov::TextDict values = zezov::convertTlvDataToDict(input);
    zezov::convertTlvDataToDict(input, zezov::TlvDictFormat::WholeElement);
    // The reference is the first dictionary, not the input, so whatever that first conversion
    // leaves out does not count as a difference.
    if (zezov::convertTlvHexStringToDict(zezov::convertTlvDictToHexString(values)) != values) std::abort();
    zezov::convertTlvHexStringToDict(toQString(asText(input)));
}

}  // namespace

std::vector<Bytes> seeds() {
    // The fifth seed has long lengths: 81 80 announces 128 bytes, and 82 0001 spends three bytes
    // on a length of 1.
    return {
        "6F 1D 84 08 A000000333010101 A5 11 50 06 504245434344 87 01 01 9F38 03 9F1A02"_hex,
        "70 10 5A 08 6222000000007314 5F24 03 491231"_hex,
        "00 00 5A 02 6222 FF FF 9F02 06 000000001234 00"_hex,
        "9F02 06 9F03 06 9F1A 02 95 05 5F2A 02 9A 03 9C 01 9F37 04"_hex,
        concat("9F46 81 80"_hex, Bytes(128, 0x31), "DF8203 82 0001 AA"_hex),
        "C4 08 6222000000007314 DF8204 01 01 CC 02 2201"_hex,
    };
}

void run(ByteView input) {
    walkLibrary(input);
    walkKernel(input);
    walkZezov(input);
}

}  // namespace vantelo::fuzz
