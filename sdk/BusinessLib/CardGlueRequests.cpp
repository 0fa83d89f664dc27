#include <cmath>

#include "sdk/BusinessLib/CardGlue.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Time.h"
#include "sdk/BusinessLib/ReaderCommands.h"

namespace vantelo::businesslib {
namespace {

constexpr int kPayment = 1, kBalanceInquiry = 2;
constexpr std::size_t kAmountSize = 6;
constexpr double kMillsLimit = 1e13;
constexpr std::size_t kTimeSize = 6;
constexpr std::size_t kEchoedRandomSize = 6;
constexpr std::size_t kReservedSize = 4;
constexpr std::size_t kMaxBankDataSize = 1022;

Bytes tradeTime(const Json& request) {
    if (const auto time = request.bytes("time"); time && time->size() == kTimeSize) return *time;
    BUSINESS_LOG(request["time"] ? "get time error!\n" : "time == NULL\n");
    return get_localtime();
}

Json parseChipParams(std::string_view params) {
    Json request = c_json_parse(params);
    if (!request) BUSINESS_LOG("c_json_parse_change_mpos_read_iccard == NULL\n");
    return request;
}

}  // namespace

std::optional<std::uint64_t> centsOf(double yuan) {
    // Rounding to tenths of a cent removes the binary fraction's error; that last digit is then cut off.
    const double mills = std::round(yuan * 1000);
    if (yuan < 0 || mills >= kMillsLimit) return std::nullopt;
    return static_cast<std::uint64_t>(mills) / 10;
}

bool keepAmount(const Json& request) {
    const auto yuan = request.number("amount");
    if (!yuan) BUSINESS_LOG("amount == NULL\n");
    const auto cents = yuan ? centsOf(*yuan) : std::nullopt;
    if (cents) state().gamount_buf = packedDecimal(*cents, kAmountSize);
    return cents.has_value();
}

Bytes readCardBody(Bytes random, std::int64_t tradeId, int tradeType, ByteView amount) {
    random.resize(kEchoedRandomSize);
    return concat(0x04, random, Bytes(kReservedSize), bigEndian(tradeId, sizeof tradeId), bigEndian(tradeType, 1),
                  amount, 0x00);
}

std::optional<Bytes> change_mpos_read_magcard(std::string_view params) {
    const Json request = c_json_parse(params);
    if (!request) {
        BUSINESS_LOG("c_json_parse_change_mpos_read_magcard == NULL\n");
        return std::nullopt;
    }
    const int tradeType = request.integer("trade_type").value_or(kPayment);
    if (tradeType == kBalanceInquiry)
        state().gamount_buf = Bytes(kAmountSize);
    else if (!keepAmount(request))
        return std::nullopt;
    state().gtime_buf = tradeTime(request);
    return mpos_read_magcard(readCardBody(state().grandom_buf, 0, tradeType, state().gamount_buf));
}

std::optional<Bytes> icDebitBody(IcStep step, std::string_view params) {
    switch (step) {
        case IcStep::DebitSent:
            if (!keepAmount(parseChipParams(params))) return std::nullopt;
            [[fallthrough]];
        case IcStep::FirstDebit:
            return concat("00 00"_hex, state().gamount_buf, state().gtime_buf);
        case IcStep::Continue:
        case IcStep::Pin:
            return "00 01"_hex;
        case IcStep::IssuerData:
            const auto bankData = parseChipParams(params).bytes("bank_data");
            if (!bankData || bankData->size() > kMaxBankDataSize) return std::nullopt;
            return concat("01 00"_hex, *bankData);
    }
    return Bytes();
}

std::optional<Bytes> change_mpos_read_iccard(std::string_view params) {
    return change_mpos_read_iccard_zezov(params, state().gICTradeStatus);
}

std::optional<Bytes> change_mpos_read_iccard_zezov(std::string_view params, IcStep step) {
    const auto body = icDebitBody(step, params);
    if (!body) return std::nullopt;
    return businesslib_sendto_mpos(Command::IcDebit, *body);
}

}  // namespace vantelo::businesslib
