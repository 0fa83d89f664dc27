#include <cmath>

#include "sdk/BusinessLib/CardGlue.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Server/ServerFrame.h"
#include "sdk/BusinessLib/Server/ServerRequests.h"
#include "sdk/BusinessLib/Server/ServerState.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kAmountSize = 6;
constexpr std::size_t kPinBlockSize = 8;
constexpr std::size_t kMaxCardDataSize = 512;
constexpr std::size_t kMaxIcDataSize = 255;
constexpr std::size_t kMaxSignatureSize = 0xFFFF;
constexpr std::size_t kSegmentSize = 2025;
// Beyond it a JSON number no longer holds every integer.
constexpr double kMaxTradeId = 0x1p53;

constexpr struct {
    const char* key;
    std::string Consumption::*field;
    std::size_t maxLength;
} kTradeTexts[] = {
    {"account", &Consumption::account, kMaxAccountLength},
    {"device_sn", &Consumption::deviceSerial, 29},
    {"currency", &Consumption::currency, 3},
    {"coordinate", &Consumption::coordinate, 19},
    {"remarks", &Consumption::remarks, 19},
    {"product", &Consumption::product, 19},
};

// The three pairs of digits of "2026-01-15" or "09:30:00", the first of which stands at the offset.
std::optional<std::string> digitPairs(const std::optional<std::string>& text, std::size_t offset) {
    if (!text || text->size() < offset + std::string_view("hh:mm:ss").size()) return std::nullopt;
    return text->substr(offset, 2) + text->substr(offset + 3, 2) + text->substr(offset + 6, 2);
}

bool keepCard(CardTag tag, ByteView data) {
    if (data.size() > kMaxCardDataSize) return false;
    Consumption& trade = serverState().gConsume;
    trade.cardTag = tag;
    trade.cardData = toBytes(data);
    return true;
}

}  // namespace

// A new record, so that no trade is paid with the card, the PIN or the number of the one before.
std::optional<Bytes> server_get_platform_number(std::string_view input) {
    const Json request = parseFor(__func__, input);
    const auto cents = centsOf(request.number("amount").value_or(0));
    Consumption trade;
    for (const auto& [key, field, maxLength] : kTradeTexts) {
        const auto text = requiredText(request, key, maxLength);
        if (!text) return std::nullopt;
        trade.*field = *text;
    }
    if (!required(request, "track") || !required(request, "pin") || !cents) return std::nullopt;
    BUSINESS_LOG("track = %s, pin = %s\n", kWithheld, kWithheld);
    trade.cents = *cents;
    trade.cardTag = request.integer("card_tag").value_or(kMagneticCard);
    trade.tradeType = request.integer("trade_type").value_or(-1);
    serverState().gConsume = trade;
    return businesslib_sendto_server(ServerCommand::PlatformNumber, {});
}

std::optional<Bytes> server_parse_platform_number(std::string_view reply) {
    const Json answer = parseFor(__func__, reply), data = required(answer, "data");
    BUSINESS_LOG("msg = %s\n", answer.text("msg").value_or("").c_str());
    const auto date = digitPairs(requiredText(data, "trade_date"), 2);
    const auto time = digitPairs(requiredText(data, "trade_time"), 0);
    const double id = data.number("trade_id").value_or(0);
    if (!date || !time || std::abs(id) > kMaxTradeId) return std::nullopt;

    Consumption& trade = serverState().gConsume;
    trade.tradeId = static_cast<std::int64_t>(id);
    trade.tradeDate = *date;
    trade.tradeTime = *time;
    return readCardBody(serverState().server_random_buf, trade.tradeId, trade.tradeType,
                        packedDecimal(trade.cents, kAmountSize));
}

std::optional<std::string> mpos_parse_magcard(const ReaderReply& reply) {
    const ByteView data = reply.data;
    if (hasSwipeData(reply) &&
        (data.size() < kSwipeHeaderSize || !keepCard(kMagneticCard, data.subspan(kSwipeHeaderSize))))
        return std::nullopt;
    return statusAnswer(cardStatus(reply));
}

std::optional<std::string> mpos_parse_debit_for_purchase(const ReaderReply& reply) {
    if (reply.ok()) {
        if (!keepCard(kChipCard, reply.data)) return std::nullopt;
        wipe(serverState().gConsume.pinBlock);
    }
    return statusAnswer(debitStatus(reply));
}

std::optional<std::string> mpos_parse_pin_info(const ReaderReply& reply) {
    if (reply.ok()) {
        if (reply.data.size() > kPinBlockSize) return std::nullopt;
        serverState().gConsume.pinBlock = reply.data;
    }
    return statusAnswer(pinStatus(reply));
}

std::optional<Bytes> server_card_consume() {
    const Consumption& trade = serverState().gConsume;
    const Json request = Json::object({{"trade_id", trade.tradeId},
                                       {"is_cancel", 0},
                                       {"account", trade.account},
                                       {"device_sn", trade.deviceSerial},
                                       {"card_tag", trade.cardTag},
                                       {"card_data", toHex(trade.cardData)},
                                       {"pin", toHex(trade.pinBlock)},
                                       {"currency", trade.currency},
                                       {"amount", static_cast<double>(trade.cents) / 100},
                                       {"coordinate", trade.coordinate},
                                       {"remarks", trade.remarks},
                                       {"trade_type", trade.tradeType},
                                       {"product", trade.product}});
    return businesslib_sendto_server(ServerCommand::Consume, c_json_to_string(request));
}

std::optional<Bytes> server_card_consume_btreader(std::string_view text) {
    return businesslib_sendto_server(ServerCommand::ConsumeDecoded, text);
}

std::optional<Bytes> server_parse_card_consume(std::string_view reply) {
    const Json answer = parseFor(__func__, reply);
    if (!answer) return std::nullopt;
    const std::uint8_t tag = serverState().gConsume.cardTag;
    if (tag != kChipCard) return tag == kMagneticCard ? toBytes(asBytes(reply)) : Bytes();
    auto forCard = requiredBytes(answer["data"], "consume_data", kMaxCardDataSize);
    if (!forCard) BUSINESS_LOG("05 Consume Online Failed!\n");
    return forCard;
}

std::optional<Bytes> server_return_icdata(ByteView data) {
    if (data.size() > kMaxIcDataSize) return std::nullopt;
    return businesslib_sendto_server(ServerCommand::ReturnIcData,
                                     c_json_to_string(Json::object({{"pos_data", toHex(data)}})));
}

std::optional<std::string> server_parse_return_icdata(std::string_view reply) {
    const Json answer = parseFor(__func__, reply);
    if (!required(answer, "data")) return std::nullopt;
    BUSINESS_LOG("status = %s, recv_size = %d\n", answer.text("status").value_or("").c_str(),
                 answer["data"].integer("recv_size").value_or(0));
    return std::string(reply);
}

// The last segment is the short one, so an image of whole segments ends with an empty one.
std::optional<Bytes> server_signature(ByteView image) {
    ServerState& server = serverState();
    if (image.size() > kMaxSignatureSize) return std::nullopt;
    if (server.gSignatureCnt == ServerState::kNoSignature) {
        server.gSignatureBuff = toBytes(image);
        server.gSignatureCnt = static_cast<int>(image.size() / kSegmentSize);
    }
    const ByteView held = server.gSignatureBuff;
    const std::size_t offset = (held.size() / kSegmentSize - server.gSignatureCnt) * kSegmentSize;
    const ByteView segment = held.subspan(offset, std::min(kSegmentSize, held.size() - offset));
    const Bytes payload = concat(bigEndian(held.size(), 2), bigEndian(offset, 2), bigEndian(segment.size(), 2),
                                 bigEndian(server.gConsume.tradeId, 8), segment);
    return businesslib_sendto_server(ServerCommand::Signature, asText(payload));
}

std::optional<bool> server_parse_signature(std::string_view reply) {
    const Json answer = parseFor(__func__, reply);
    return answer ? std::optional(answer.text("status") == "00") : std::nullopt;
}

}  // namespace vantelo::businesslib
