#include "sdk/BusinessLib/Pboc/ReaderBridge.h"

#include "sdk/BusinessLib/CardGlue.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Time.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"
#include "sdk/BusinessLib/Pboc/Trade.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kEchoedRandomBytes = 6;
constexpr std::size_t kLongestCardData = 511;
constexpr std::size_t kKeyBytes = 16;

Bytes authorisationBody() {
    const Bytes& time = state().gtime_buf;
    return concat(tradestep::kAuthorise, state().gamount_buf, time == Bytes(time.size()) ? get_localtime() : time);
}

bool takeAmount(std::string_view params) {
    const Json request = c_json_parse(params);
    if (!request) BUSINESS_LOG("C_JSON_Parse_pboc_mpos_read_iccard == NULL\n");
    if (!keepAmount(request)) return false;
    BUSINESS_LOG("amount = %lf\n", *request.number("amount"));
    return true;
}

std::optional<Bytes> kernelBody(std::string_view params) {
    switch (state().gICTradeStatus) {
        case IcStep::DebitSent:
            if (!takeAmount(params)) return std::nullopt;
            [[fallthrough]];
        case IcStep::FirstDebit:
            return authorisationBody();
        default:
            return icDebitBody(state().gICTradeStatus, params);
    }
}

// The decoder knows this connection's card data by the start of its auth random.
void takeConnection(Kernel& k) {
    k.PINkey = resized(state().pin_key_string, kKeyBytes);
    k.ENCRYkey = resized(state().encrypt_key_string, kKeyBytes);
    k.grandom_pboc = resized(resized(state().grandom_buf, kEchoedRandomBytes), Kernel::kTrackPrefixBytes);
}

std::optional<std::string> cardAnswer(ByteView pinStepAnswer) {
    const Bytes cardData = concat(kernel().authorisationAnswer, pinStepAnswer);
    const Json decoded = cardData.size() <= kLongestCardData ? decodeCardData(kChipCard, cardData) : Json();
    const auto pin = decodeChipPin(pinStepAnswer);
    if (!decoded.isObject() || !pin) {
        BUSINESS_LOG("C_JSON_T_Parse_server_lib_get_iccard_data == NULL\n");
        return std::nullopt;
    }
    Json reply = Json::object();
    for (const char* key : {"PAN", "card_tag", "card_data", "track2_data", "track3_data"}) reply.add(key, decoded[key]);
    return c_json_to_string(reply.add("pin_data", *pin).add("status", "00"));
}

std::optional<std::string> pinAnswer(ByteView pinStepAnswer) {
    const auto pin = decodeChipPin(pinStepAnswer);
    if (!pin) return std::nullopt;
    return c_json_to_string(Json::object({{"status", "00"}, {"pin_data", *pin}}));
}

}  // namespace

std::optional<Bytes> pboc_mpos_read_iccard(std::string_view params) {
    const auto body = kernelBody(params);
    if (!body) return std::nullopt;
    takeConnection(kernel());
    const TradeReply reply = pboc_trade(TradeKind::Payment, *body);
    if (reply.result == kOk) return reply.answer;
    BUSINESS_LOG("\npboc_trade failed\n");
    BUSINESS_LOG("result 0x%02X\n", reply.result);
    return std::nullopt;
}

std::optional<std::string> pboc_mpos_parse_read_iccard(ByteView answer) {
    if (answer.empty()) return std::nullopt;
    switch (state().gICTradeStatus) {
        case IcStep::DebitSent:
            kernel().authorisationAnswer = toBytes(answer);
            return "";
        case IcStep::Continue:
            return cardAnswer(answer);
        case IcStep::Pin:
            return pinAnswer(answer);
        case IcStep::IssuerData:
            return c_json_to_string(Json::object({{"back_data", toHex(answer.subspan(1))}, {"status", "00"}}));
        case IcStep::FirstDebit:
            break;
    }
    return statusAnswer("01");
}

}  // namespace vantelo::businesslib::pboc
