#include "sdk/BusinessLib/OrvekServer/liborvek/TradeLib.h"

#include <algorithm>

#include "sdk/BusinessLib/OrvekServer/algorithm/Des.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Tlv.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/BankNames.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TagTables.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/TrackData.h"

namespace vantelo::businesslib {
namespace {

constexpr char kTradeMessage[] = "card trade from server";

// In hexadecimal digits.
constexpr std::size_t kRandomLength = 12;
constexpr std::size_t kTrackTextOffset = 56;
constexpr std::size_t kMaxPanLength = 30;
constexpr std::size_t kTerminalSerialLength = 16;

constexpr std::uint32_t kCommand = 2, kCustomer = 2;
constexpr std::uint32_t kTrack2Tag = 0x57, kPanTag = 0x5A, kPinTag = 0x99, kPanSequenceTag = 0x5F34;

// The message of a failed step; nothing when it succeeded.
using Failure = std::optional<std::string>;

std::optional<Bytes> workKey(const Json& request, std::string_view name) {
    const auto key = request.bytes(name);
    return key && key->size() == kTripleDesKeySize ? key : std::nullopt;
}

std::string decryptToHex(ByteView key, ByteView data) {
    return toHex(DES_Decrypt_ECB(key, data, DesKind::Triple)).substr(0, 2 * data.size());
}

// A chip's data objects follow one byte that says how the step went.
TlvWalk walkChipData(ByteView data) {
    return walkTlvs(data.subspan(data.empty() ? 0 : 1));
}

// Turns the data of one card into the fields of the answer.
class CardDecoder {
public:
    CardDecoder(Bytes pinKey, Bytes trackKey, std::string random)
        : pinKey_(std::move(pinKey)), trackKey_(std::move(trackKey)), random_(std::move(random)) {}

    void decodePin(ByteView block) { pin_ = decryptToHex(pinKey_, block); }
    Failure decodeStripe(ByteView data);
    Failure decodeChip(ByteView data, std::string_view serial);
    Json fields(int cardTag) const;

private:
    // Nothing for a replay.
    std::optional<std::string> openTrackText(ByteView data) const;
    Failure takeChipItem(const TlvWalk& walk, std::uint32_t tag);
    Failure decodeChipTrack(ByteView data);
    void addChipItem(std::uint32_t tag, ByteView value);

    Bytes pinKey_, trackKey_;
    std::string random_;
    std::string cardData_, pan_, pin_, field55_, fieldNon55_, field23_;
    Tracks tracks_;
};

std::optional<std::string> CardDecoder::openTrackText(ByteView data) const {
    const std::string text = decryptToHex(trackKey_, data);
    if (random_.size() < kRandomLength || !text.starts_with(random_.substr(0, kRandomLength))) return std::nullopt;
    return text.substr(std::min(text.size(), kTrackTextOffset));
}

Failure CardDecoder::decodeStripe(ByteView data) {
    const auto text = openTrackText(data);
    if (!text) {
        BUSINESS_LOG("Random error\r\n");
        return "Mag Card trade from server, Random error";
    }
    const std::size_t panLength = text->find('D');
    const auto tracks = panLength <= kMaxPanLength ? parse_track_data(TrackMode::Stripe, *text) : std::nullopt;
    if (!tracks) {
        BUSINESS_LOG("magcard error\r\n");
        return "Mag Card trade from server, magcard error";
    }
    pan_ = text->substr(0, panLength);
    tracks_ = *tracks;
    cardData_ = *text;
    return std::nullopt;
}

Failure CardDecoder::decodeChip(ByteView data, std::string_view serial) {
    const PbocGroup* group = findPbocGroup(kCommand, kCustomer);
    if (!group) return "IC Card trade from server, command or customer not found in the DefPBOCGroup";
    const TlvWalk walk = walkChipData(data);
    for (const std::uint32_t tag : group->requestTags)
        if (Failure failure = takeChipItem(walk, tag)) return failure;

    // The terminal's type, and its serial with the digits taken as hexadecimal.
    const std::string terminalItems =
        "9F350121" + ("9F1E08" + std::string(serial.end() - kTerminalSerialLength, serial.end()));
    cardData_ += terminalItems;
    field55_ += terminalItems;
    return std::nullopt;
}

Failure CardDecoder::takeChipItem(const TlvWalk& walk, std::uint32_t tag) {
    const TagLengthRange* range = GetTagLenRange(tag);
    if (!range) {
        BUSINESS_LOG("tag(0x%.4X, len(0x%.2X--0x%.2X)) not found in TLV group\r\n", tag, 0, 0);
        return "IC Card trade from server, tag not in the default TLV group";
    }
    const auto item = std::ranges::find_if(walk.objects, [&](const Tlv& object) {
        return object.tag == tag && object.value.size() >= range->min && object.value.size() <= range->max;
    });
    if (item == walk.objects.end() && tag == kPinTag) {
        BUSINESS_LOG("server_lib_get_card_data() -ignore PIN tag\r\n");
    } else if (item == walk.objects.end()) {
        BUSINESS_LOG("server_lib_get_card_data() -tag(0x%.4X, len(0x%.2X--0x%.2X)) not found in PBOC group\r\n", tag,
                     range->min, range->max);
        return "ICCard trade from server, tag not found in the PBOC group ";
    } else if (tag == kTrack2Tag) {
        return decodeChipTrack(item->value);
    } else if (tag == kPinTag) {
        decodePin(item->value);
        addChipItem(tag, fromHex(pin_).value());
    } else {
        addChipItem(tag, item->value);
    }
    return std::nullopt;
}

Failure CardDecoder::decodeChipTrack(ByteView data) {
    const auto text = openTrackText(data);
    if (!text) {
        BUSINESS_LOG("IC Card trade from server, Random error, str_random: %zu characters, str_track_data = %s\r\n",
                     random_.size(), kWithheld);
        return "ICCard trade from server, Random error";
    }
    const auto tracks = parse_track_data(TrackMode::Chip, *text);
    if (!tracks) {
        BUSINESS_LOG("IC Card trade from server, magcard error\r\n");
        return "IC Card trade from server, magcard error";
    }
    tracks_ = *tracks;
    addChipItem(kTrack2Tag, asBytes(tracks_.track2));
    return std::nullopt;
}

void CardDecoder::addChipItem(std::uint32_t tag, ByteView value) {
    const std::string item = toHex(encodeTlv(tag, value));
    cardData_ += item;
    (IsField55Tag(tag) ? field55_ : fieldNon55_) += item;
    if (tag == kPanSequenceTag) field23_ = item;
    if (tag == kPanTag) pan_ = toHex(value);
}

Json CardDecoder::fields(int cardTag) const {
    const std::string pan = withoutFiller(pan_);
    return Json::object({{"card_tag", cardTag},
                         {"card_data", cardData_},
                         {"track2_data", tracks_.track2},
                         {"track3_data", tracks_.track3},
                         {"pin", pin_},
                         {"PAN", pan},
                         {"pay_bank", Bank_Api_GetBankName(pan).value_or("")},
                         {"field_55_data", field55_},
                         {"field_non55_data", fieldNon55_},
                         {"field_23_data", field23_}});
}

Failure checkFeedback(ByteView data) {
    const PbocGroup* group = findPbocGroup(kCommand, kCustomer);
    if (!group) return "IC Card feedback from server, command or customer not found in the DefPBOCGroup";
    const TlvWalk walk = walkChipData(data);
    for (const std::uint32_t tag : group->feedbackTags) {
        if (walk.find(tag)) continue;
        if (walk.isComplete) return "ICCard feedback, tag not found";
        return tag > 0xFF ? "ICCard feedback, err2" : "ICCard feedback, err1";
    }
    BUSINESS_LOG("ic data: %s\r\n", kWithheld);
    return std::nullopt;
}

}  // namespace

Answer orvek_trade_lib_get_pin(std::string_view request) {
    const Json fields = c_json_parse(request);
    const auto block = fields.bytes("pin"), key = workKey(fields, "pin_key");
    if (!block || !key) {
        BUSINESS_LOG(request.empty() ? "server_lib_get_pin() -para error\r\n" : "server_lib_get_pin() -data error\r\n");
        return answerWith({kStatusParameterError, kTradeMessage});
    }
    return answerWith({kStatusOk, kTradeMessage, Json::object({{"pin", decryptToHex(*key, *block)}})});
}

Answer orvek_trade_lib_get_card_data(std::string_view request) {
    const Json fields = c_json_parse(request);
    const std::string serial = fields.text("device_sn").value_or("");
    const int cardTag = fields.integer("card_tag").value_or(-1);
    const auto data = fields.bytes("card_data"), pinBlock = fields.bytes("pin");
    const auto trackKey = workKey(fields, "encrypt_key"), pinKey = workKey(fields, "pin_key");
    const auto random = fields.text("random");
    const bool isKnownKind = cardTag == kMagneticCard || cardTag == kChipCard;
    if (serial.size() < kTerminalSerialLength || !isKnownKind || !data || !trackKey || !random) {
        BUSINESS_LOG("para error\r\n");
        return answerWith({kStatusParameterError, kTradeMessage});
    }

    CardDecoder decoder(pinKey.value_or(Bytes(kTripleDesKeySize)), *trackKey, *random);
    if (pinBlock && pinKey) decoder.decodePin(*pinBlock);
    const Failure failure = cardTag == kChipCard ? decoder.decodeChip(*data, serial) : decoder.decodeStripe(*data);
    if (failure) return answerWith({kStatusCheckFailed, failure});
    return answerWith({kStatusOk, kTradeMessage, decoder.fields(cardTag)});
}

Answer orvek_trade_lib_get_pos_ICcard_feedback(std::string_view request) {
    const auto data = c_json_parse(request).bytes("pos_data");
    Response response{kStatusOk, "response from server", Json::object({{"recv_size", data ? data->size() : 0}})};
    if (const Failure failure = data ? checkFeedback(*data) : " IC_data feedback from server,-para error") {
        response.status = data ? kStatusCheckFailed : kStatusParameterError;
        response.msg = failure;
    }
    BUSINESS_LOG("message:%s\n", response.msg->c_str());
    return answerWith(response);
}

}  // namespace vantelo::businesslib
