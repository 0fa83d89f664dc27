#include "sdk/BusinessLib/Pboc/Apdu.h"

#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Pboc/DataElement.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"

namespace vantelo::businesslib::pboc {
namespace {

struct Header {
    std::uint8_t cla, ins, p1, p2;
};

constexpr std::uint8_t kAnyLength = 0x00;
constexpr std::size_t kMaxResponseData = 255;

CardResponse exchange(ByteView apdu) {
    CardResponse response = ic_apdu_command(apdu);
    // More than a one-byte length can tell: every step refuses the empty answer as malformed.
    if (response.data.size() > kMaxResponseData) response.data.clear();
    return response;
}

CardResponse receive(Header h, std::uint8_t le = kAnyLength) {
    return exchange(concat(h.cla, h.ins, h.p1, h.p2, le));
}

CardResponse send(Header h, ByteView data, ByteView le = {}) {
    return exchange(concat(h.cla, h.ins, h.p1, h.p2, data.size(), data, le));
}

CardResponse sendAndReceive(Header header, ByteView data) {
    return send(header, data, {&kAnyLength, 1});
}

Header tagHeader(std::uint8_t cla, std::uint8_t ins, ByteView tag) {
    const Bytes padded = concat(tag, 0x00, 0x00);
    return {cla, ins, padded[0], padded[1]};
}

}  // namespace

CardResponse iso7816_select_file(SelectMode mode, ByteView data) {
    const bool isNext = mode == SelectMode::NextByName;
    const std::uint8_t p1 = isNext || mode == SelectMode::ByName ? 0x04 : mode == SelectMode::ElementaryFile ? 0x02 : 0;
    const std::uint8_t p2 = isNext ? 0x02 : 0x00;
    BUSINESS_LOG("select, mode %d\n", static_cast<int>(mode));
    return sendAndReceive({0x00, 0xA4, p1, p2}, data);
}

CardResponse pboc_select_PSE(ByteView name) {
    return iso7816_select_file(SelectMode::ByName, name);
}

CardResponse pboc_select_AID(ByteView aid) {
    return iso7816_select_file(SelectMode::ByName, aid);
}

CardResponse iso7816_read_record(std::uint8_t record, std::uint8_t reference) {
    BUSINESS_LOG("read record %d of file %d\n", record, reference >> 3);
    return receive({0x00, 0xB2, record, reference});
}

CardResponse pboc_GPO_command(ByteView data) {
    BUSINESS_LOG("get processing options, %zu bytes\n", data.size());
    return sendAndReceive({0x80, 0xA8, 0x00, 0x00}, data);
}

CardResponse pboc_generate_AC(std::uint8_t referenceControl, ByteView data) {
    return sendAndReceive({0x80, 0xAE, referenceControl, 0x00}, data);
}

CardResponse iso7816_external_auth(ByteView data) {
    return sendAndReceive({0x00, 0x82, 0x00, 0x00}, data);
}

CardResponse iso7816_internal_auth(ByteView data) {
    return sendAndReceive({0x00, 0x88, 0x00, 0x00}, data);
}

CardResponse pboc_get_tagdata(ByteView tag) {
    return receive(tagHeader(0x80, 0xCA, tag));
}

CardResponse iso7816_get_challenge(std::uint8_t expectedLength) {
    return receive({0x00, 0x84, 0x00, 0x00}, expectedLength);
}

CardResponse iso7816_verify_pin(PinKind kind, ByteView block) {
    const std::uint8_t p2 = kind == PinKind::Plaintext ? 0x80 : kind == PinKind::Enciphered ? 0x88 : 0x00;
    return send({0x00, 0x20, 0x00, p2}, block);
}

CardResponse pboc_script_command(ByteView command) {
    return exchange(command);
}

CardResponse iso7816_read_binary(std::uint8_t p1, std::uint8_t p2, std::uint8_t expectedLength) {
    return receive({0x00, 0xB0, p1, p2}, expectedLength);
}

CardResponse iso7816_write_binary(std::uint8_t p1, std::uint8_t p2, ByteView data) {
    return send({0x00, 0xD6, p1, p2}, data);
}

CardResponse pboc_put_tagdata(ByteView tag, ByteView data) {
    return send(tagHeader(0x04, 0xDA, tag), data);
}

CardResponse iso7816_put_record(std::uint8_t p1, std::uint8_t p2, ByteView data) {
    return send({0x04, 0xDC, p1, p2}, data);
}

CardResponse iso7816_create_file(std::uint8_t p1, std::uint8_t p2, ByteView data) {
    return send({0x80, 0xE0, p1, p2}, data);
}

CardResponse iso7816_del_file(ByteView data) {
    return send({0x80, 0xE4, 0x00, 0x00}, data);
}

CardResponse iso7816_pin_operate(std::uint8_t p2, ByteView data) {
    return send({0x84, 0x24, 0x00, p2}, data);
}

bool takeElement(DataElement& element, const CardResponse& response) {
    const auto object = response.ok() ? firstObject(response.data) : std::nullopt;
    if (!object || object->tag != element.item().tag || object->value.size() < element.item().maxLength) return false;
    element.set(object->value);
    return true;
}

bool fetchElement(DataElement& element) {
    return takeElement(element, pboc_get_tagdata(encodeTag(element.item().tag)));
}

}  // namespace vantelo::businesslib::pboc
