#include "sdk/BusinessLib/Pboc/TradeOutput.h"

#include <algorithm>

#include "sdk/BusinessLib/Pboc/DataObjects.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kLongestOutput = 255;
constexpr std::size_t kSerialBytes = 10, kCipherBlock = 8;
constexpr std::uint8_t kTrackEnd[] = {0x3B, 0x3B};

constexpr ListEntry tag_val_send[] = {
    {0x5A, 10},  {0x82, 2},   {0x84, 16},  {0x95, 5},    {0x9A, 3},   {0x9C, 1},   {0x5F2A, 2},
    {0x9F02, 6}, {0x9F03, 6}, {0x9F09, 2}, {0x9F10, 32}, {0x9F1A, 2}, {0x9F26, 8}, {0x9F27, 1},
    {0x9F33, 3}, {0x9F34, 3}, {0x9F36, 2}, {0x9F37, 4},  {0x9F41, 4},
};
constexpr ListEntry kCompletionList[] = {
    {0x5A, 10}, {0x5F34, 1}, {0x57, 19}, {0xDF31, 21}, {0x95, 5}, {0x9F36, 2}, {0x9F27, 1}, {0x9F26, 8}, {0x9F10, 32},
};

Bytes organize(const Kernel& k, std::span<const ListEntry> entries) {
    Bytes objects;
    for (const auto [tag, length] : entries) {
        const DataElement* own = k.cardinfo.find(tag);
        const DataElement* element = own ? own : k.terminfo.find(tag);
        if (!element || !element->isPresent()) continue;
        ByteView value = element->value();
        if (!own && element->item().isFixed() && length < value.size()) value = value.first(length);
        append(objects, encodeTlv(tag, value));
    }
    return objects;
}

}  // namespace

std::optional<Bytes> organize_tag(const Kernel& k, ByteView list) {
    const auto entries = parseList(list);
    if (!entries) return std::nullopt;
    const Bytes objects = organize(k, *entries);
    return objects.size() <= kLongestOutput ? std::optional(objects) : std::nullopt;
}

Bytes authorisationObjects(const Kernel& k) {
    return organize(k, tag_val_send);
}

Bytes completionObjects(const Kernel& k) {
    return organize(k, kCompletionList);
}

Bytes feedbackObjects(const Kernel& k) {
    Bytes objects = k.sys_val.issuerData.empty() ? Bytes() : encodeTlv(tag::kScriptResults, k.sys_val.scriptResults);
    for (const Tag each : {tag::kTvr, tag::kAtc, tag::kCid, tag::kCryptogram, tag::kIad})
        append(objects, encodeTlv(each, k.find(each)->value()));
    return objects;
}

std::optional<Bytes> encipheredTrack(const Kernel& k, ByteView prefix, ByteView track) {
    const Bytes serial = resized(pboc_get_uid(), kSerialBytes);
    const std::size_t zeros = kCipherBlock - (track.size() + sizeof kTrackEnd) % kCipherBlock;
    const auto cipher =
        pboc_des_encrypt(DesSelector::Ecb, k.ENCRYkey, concat(prefix, serial, track, kTrackEnd, Bytes(zeros)));
    return cipher ? std::optional(encodeTlv(tag::kTrack2, *cipher)) : std::nullopt;
}

std::optional<Bytes> encry_track2(const Kernel& k, ByteView objects, ByteView prefix) {
    const auto parsed = parseObjects(objects);
    if (!parsed) return std::nullopt;
    const DataObject* track = findObject(*parsed, tag::kTrack2);
    if (!track) return toBytes(objects);
    const auto enciphered = k.cardinfo[tag::kTrack2].item().allows(track->value.size())
                                ? encipheredTrack(k, prefix, track->value)
                                : std::nullopt;
    if (!enciphered) return std::nullopt;
    const std::size_t start = track->encoded.data() - objects.data();
    return concat(objects.first(start), *enciphered, objects.subspan(start + track->encoded.size()));
}

std::string track_to_ascii(ByteView track) {
    std::string text;
    for (const std::uint8_t byte : track) text.append({char('0' + (byte >> 4)), char('0' + (byte & 0x0F))});
    if (text.ends_with('?')) text.pop_back();
    return text;
}

}  // namespace vantelo::businesslib::pboc
