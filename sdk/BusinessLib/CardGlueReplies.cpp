#include <algorithm>

#include "sdk/BusinessLib/CardGlue.h"
#include "sdk/BusinessLib/CardPackage.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Des.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kPinOffset = 2;
constexpr std::size_t kPinLength = 6;
// The PIN block's tag and length, 99 08.
constexpr std::array<std::uint8_t, 2> kPinBlockMark{0x99, kDesBlockSize};

constexpr const char* kCardFields[] = {"PAN", "card_tag", "card_data", "track2_data", "track3_data"};
constexpr const char* kChipFields[] = {"field_55_data", "field_non55_data", "field_23_data"};

bool addForHost(Json& answer, std::string_view key, const std::optional<std::string>& text) {
    const auto field = text ? fieldForHost(*text) : std::nullopt;
    if (field) answer.add(key, *field);
    return field.has_value();
}

// The variant glue answers a card without a number for its kind with this one, where the standard glue fails the read.
constexpr int kUnknownCardTag = -1;

bool copyFields(Json& answer, const Json& decoded, std::span<const char* const> keys,
                ChipGlue glue = ChipGlue::Standard) {
    for (const char* key : keys) {
        if (decoded.number(key)) {
            answer.add(key, decoded[key]);
        } else if (glue == ChipGlue::Variant && key == std::string_view("card_tag")) {
            answer.add(key, kUnknownCardTag);
        } else if (!addForHost(answer, key, decoded.text(key))) {
            BUSINESS_LOG("%s == NULL\n", key);
            return false;
        }
    }
    return true;
}

// Completes the answer to a chip's step with its last field.
std::optional<std::string> chipSuccess(Json answer, std::string_view key, const std::optional<std::string>& text) {
    if (!addForHost(answer, key, text)) return std::nullopt;
    return c_json_to_string(answer.add("status", "00"));
}

Json dataOf(const Answer& answer) {
    if (answer.ok()) return c_json_parse(answer.value)["data"];
    BUSINESS_LOG("data == NULL\n");
    return {};
}

// The block is the PIN's length, its digits and filler, and is not combined with the card number.
std::optional<std::string> pinOf(const Json& decoded) {
    auto block = decoded.text("pin");
    if (!block) BUSINESS_LOG("pin == NULL\n");
    if (!block || block->empty()) return block;
    if (block->size() < kPinOffset + kPinLength) return std::nullopt;
    return block->substr(kPinOffset, kPinLength);
}

}  // namespace

std::optional<std::string> chipCardAnswer(const Json& decoded, ChipGlue glue) {
    Json answer = Json::object();
    if (!copyFields(answer, decoded, kCardFields, glue) || !copyFields(answer, decoded, kChipFields))
        return std::nullopt;
    // A card read without a PIN, as a credit card's may be, has none among its fields.
    if (!decoded.text("pin")) {
        BUSINESS_LOG("pin == NULL\n");
        return chipSuccess(answer, "pin_data", "");
    }
    return chipSuccess(answer, "pin_data", pinOf(decoded));
}

std::string cardStatus(const ReaderReply& reply) {
    return replyStatus(
        reply, {kChipCardSwiped, kBatteryLow, kReaderTimeout, kSwipeFailed, kCancelledOnReader, kChipCardInserted});
}

std::string pinStatus(const ReaderReply& reply) {
    return replyStatus(reply, {kBatteryLow, kReaderTimeout, kSwipeFailed, kCancelledOnReader});
}

std::string debitStatus(const ReaderReply& reply) {
    return replyStatus(reply, {kBatteryLow, kChipRefused, kReaderTimeout, kSwipeFailed, kCancelledOnReader});
}

bool hasSwipeData(const ReaderReply& reply) {
    return reply.ok() || (reply.isSound() && reply.status == kChipCardSwiped);
}

Json decodeCardData(CardTag tag, ByteView cardData) {
    const Json request = Json::object({{"device_sn", state().gdevicesn_buf},
                                       {"card_tag", static_cast<int>(tag)},
                                       {"card_data", toHex(cardData)},
                                       {"pin_key", toHex(state().pin_key_string)},
                                       {"encrypt_key", toHex(state().encrypt_key_string)},
                                       {"random", toHex(state().grandom_buf)}});
    return dataOf(orvek_trade_lib_get_card_data(c_json_to_string(request)));
}

std::optional<std::string> decodePin(ByteView block) {
    if (block.size() % kDesBlockSize != 0) return std::nullopt;
    const Json request = Json::object({{"device_sn", state().gdevicesn_buf},
                                       {"pin", toHex(block)},
                                       {"pin_key", toHex(state().pin_key_string)},
                                       {"random", toHex(state().grandom_buf)}});
    return pinOf(dataOf(orvek_trade_lib_get_pin(c_json_to_string(request))));
}

// The block is sought wherever it stands, since what comes before it need not be data objects.
std::optional<std::string> decodeChipPin(ByteView reply) {
    const auto mark = std::ranges::search(reply, kPinBlockMark);
    if (mark.empty() || std::size_t(reply.end() - mark.end()) < kDesBlockSize) {
        BUSINESS_LOG("pin_buf == NULL\n");
        return decodePin({});
    }
    return decodePin(ByteView(mark.end(), kDesBlockSize));
}

std::optional<std::string> change_server_lib_get_magcard_data(const ReaderReply& reply) {
    const std::string status = cardStatus(reply);
    if (!hasSwipeData(reply)) return statusAnswer(status);
    if (reply.data.size() < kSwipeHeaderSize) return std::nullopt;

    const Json decoded = decodeCardData(kMagneticCard, ByteView(reply.data).subspan(kSwipeHeaderSize));
    Json answer = Json::object({{"status", status}});
    if (!copyFields(answer, decoded, kCardFields)) return std::nullopt;
    for (const char* key : kChipFields) answer.add(key, "");
    return c_json_to_string(answer);
}

std::optional<std::string> change_server_lib_get_pin(const ReaderReply& reply) {
    Json answer = Json::object({{"status", pinStatus(reply)}});
    if (reply.ok() && !addForHost(answer, "pin_data", decodePin(reply.data))) return std::nullopt;
    return c_json_to_string(answer);
}

std::optional<std::string> answerPhonePin(std::string_view params) {
    const std::string pin = c_json_parse(params).text("pin").value_or("");
    if (pin.size() != kPinLength) return c_json_to_string(Json::object({{"status", "11"}, {"pin_data", nullptr}}));
    const auto package = businesslibserver_encrypt_data(host().gFixedKey, pin);
    if (!package) return std::nullopt;
    return c_json_to_string(Json::object({{"status", "00"}, {"pin_data", *package}}));
}

std::optional<std::string> icAnswer(IcStep step, ByteView data, Bytes& stash, ChipGlue glue) {
    switch (step) {
        case IcStep::DebitSent:
            stash = toBytes(data);
            return "";
        case IcStep::Continue:
            return chipCardAnswer(decodeCardData(kChipCard, concat(stash, data)), glue);
        case IcStep::Pin:
            return chipSuccess(Json::object(), "pin_data", decodeChipPin(data));
        case IcStep::IssuerData:
            if (data.empty()) return std::nullopt;
            if (data.front() != 0) return statusAnswer("01");
            return chipSuccess(Json::object(), "back_data", toHex(data.subspan(1)));
        case IcStep::FirstDebit:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> change_server_lib_get_iccard_data(const ReaderReply& reply) {
    if (reply.ok()) return icAnswer(state().gICTradeStatus, reply.data, state().data_buf, ChipGlue::Standard);
    return statusAnswer(debitStatus(reply));
}

std::optional<std::string> change_server_lib_get_iccard_data_zezov(ByteView frame, IcStep step) {
    if (frame.empty()) return std::nullopt;
    const ReaderReply reply = businesslib_recvfrom_mpos(frame);
    if (!reply.ok() || step < IcStep::DebitSent || step > IcStep::IssuerData) return statusAnswer("01");
    auto answer = icAnswer(step, reply.data, state().zezovStash, ChipGlue::Variant);
    if (step == IcStep::DebitSent) return "{}";
    wipe(state().zezovStash);
    return answer;
}

}  // namespace vantelo::businesslib
