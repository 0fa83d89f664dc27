#include <utility>

#include "sdk/BusinessLib/CardGlue.h"
#include "sdk/BusinessLib/ExtendedGlue.h"
#include "sdk/BusinessLib/ReaderCommands.h"
#include "sdk/BusinessLib/Routes.h"
#include "sdk/BusinessLib/Server/ServerRequests.h"
#include "sdk/BusinessLib/Server/ServerState.h"

namespace vantelo::businesslib {
namespace {

// The server issues the keys and opens the card data; the phone does; the host runs each step by itself.
constexpr WorkModes kAll = {WORK_MODE_ALL};
constexpr WorkModes kServerKeys = {WORK_MODE_ALL, WORK_MODE_EX_MPOS};
constexpr WorkModes kPhoneKeys = {WORK_MODE_ZEZOV, WORK_MODE_3RD};
constexpr WorkModes kServerAlone = {WORK_MODE_ONLY_SERVER};

constexpr std::size_t kCryptogramSize = 16;

template <auto build>
Handled ask(std::string_view params) {
    return toServer(build(params));
}

template <int messageType>
Handled passOn(std::string_view reply) {
    return toHost(messageType, std::string(reply));
}

template <int messageType, auto parse>
Handled report(std::string_view reply) {
    return toHost(messageType, parse(reply));
}

// The request is named because it decides whether the frame may be written again.
template <auto parse, auto build, int request>
Handled relay(std::string_view reply) {
    const auto body = parse(reply);
    return body ? toReader(build(*body), request) : std::nullopt;
}

Handled onRandom(std::string_view reply) {
    Handled challenge = relay<server_parse_random, mpos_device_auth, MSG_TYPE_DEVICE_AUTH>(reply);
    // There the local key server checks the reader's answer, so it must know the challenge.
    if (challenge && state().gWorkMode == WORK_MODE_EX_MPOS) state().grandom_buf = serverState().server_random_buf;
    return challenge;
}

Handled proveToServer(const ReaderReply& reply) {
    const std::string answer = mpos_parse_device_auth(reply);
    return reply.ok() ? toServer(server_device_auth(answer)) : toHost(MSG_TYPE_DEVICE_AUTH, answer);
}

std::optional<std::string> checkExtendedAuth(const ReaderReply& reply) {
    if (!reply.ok()) return mpos_parse_status(reply);
    if (reply.data.size() < kCryptogramSize) return std::nullopt;
    return ex_change_server_lib_device_auth(ByteView(reply.data).first(kCryptogramSize));
}

Handled beginOnlineConsume(std::string_view params) {
    Handled request = toServer(server_get_platform_number(params));
    if (request) serverState().onlineConsume = params;
    return request;
}

// The kept request is used up, so that a repeated reply cannot charge the card twice.
Handled continueOnlineConsume(std::string_view reply) {
    Json request = c_json_parse(serverState().onlineConsume);
    wipe(serverState().onlineConsume);
    if (!request || c_json_parse(reply).text("status") != "00" || !server_parse_platform_number(reply))
        return std::nullopt;
    request.set("trade_id", serverState().gConsume.tradeId).set("is_cancel", 0);
    return toServer(server_card_consume_btreader(c_json_to_string(request)));
}

// The consumption and the signature need the number, and a refusal is the host's to read.
Handled keepPlatformNumber(std::string_view reply) {
    server_parse_platform_number(reply);
    return passOn<MSG_TYPE_PLATFORM_NUMBER>(reply);
}

// The command that would now open an extended reader's card slot is not known, so the host hears a failure. The
// number is kept all the same, for the consumption and the signature.
Handled openExtendedReader(std::string_view reply) {
    server_parse_platform_number(reply);
    return std::nullopt;
}

Handled consume(std::string_view) {
    return toServer(server_card_consume());
}

Handled onConsume(std::string_view reply) {
    const auto result = server_parse_card_consume(reply);
    if (!result) return std::nullopt;
    if (serverState().gConsume.cardTag != kChipCard) return passOn<MSG_TYPE_CONSUME_ONLINE>(asText(*result));
    state().gICTradeStatus = IcStep::IssuerData;
    // It goes as a debit, which is never written again: each answer of the card would be returned to the server.
    return toReader(businesslib_sendto_mpos(Command::IcDebit, *result), MSG_TYPE_IC_CARD_DATA);
}

// With the amount of the trade and the server's time.
Handled beginDebit(std::string_view) {
    const Consumption& trade = serverState().gConsume;
    const auto time = fromHex(trade.tradeDate + trade.tradeTime);
    if (!time || time->empty()) return std::nullopt;
    state().gamount_buf = packedDecimal(trade.cents, state().gamount_buf.size());
    state().gtime_buf = *time;
    state().gICTradeStatus = IcStep::DebitSent;
    return toReader(change_mpos_read_iccard_zezov({}, IcStep::FirstDebit));
}

Handled onDebitReply(const ReaderReply& reply) {
    if (state().gICTradeStatus != IcStep::IssuerData)
        return toHost(MSG_TYPE_IC_CARD_DATA, mpos_parse_debit_for_purchase(reply));
    if (!reply.ok()) return toHost(MSG_TYPE_CONSUME_ONLINE, statusAnswer(debitStatus(reply)));
    return toServer(server_return_icdata(reply.data));
}

// An upload that a lost connection left unfinished gives way to the new one.
Handled beginSignature(std::string_view image) {
    serverState().gSignatureCnt = ServerState::kNoSignature;
    return toServer(server_signature(asBytes(image)));
}

template <int messageType>
Handled onSignature(std::string_view reply) {
    int& following = serverState().gSignatureCnt;
    const auto isTaken = server_parse_signature(reply);
    if (isTaken == true && following > 0) {
        --following;
        return toServer(server_signature());
    }
    following = ServerState::kNoSignature;
    return isTaken.has_value() ? passOn<messageType>(reply) : std::nullopt;
}

constexpr RequestRoute kRequests[] = {
    {kServerKeys, MSG_TYPE_DEVICE_AUTH, ask<server_get_random>},
    {kServerKeys, MSG_TYPE_SYNC_WORK_KEYS, ask<server_update_key_online>},
    {kServerKeys, MSG_TYPE_READ_CARD, ask<server_get_platform_number>},
    {kAll, MSG_TYPE_GET_PIN_INFO, send<mpos_get_pin_info>},
    {kAll, MSG_TYPE_IC_CARD_DATA, beginDebit},
    {kServerKeys, MSG_TYPE_CONSUME_ONLINE, consume},
    {kServerKeys, MSG_TYPE_SIGNATURE, beginSignature},
    {kPhoneKeys, MSG_TYPE_CONSUME_ONLINE, beginOnlineConsume},
    {kServerAlone, MSG_TYPE_SERVER_LOGIN, ask<server_login>},
    {kServerAlone, MSG_TYPE_SERVER_DEVICE_AUTH, ask<server_device_auth>},
    {kServerAlone, MSG_TYPE_SERVER_GET_RANDOM, ask<server_get_random>},
    {kServerAlone, MSG_TYPE_SERVER_EXTERNAL_AUTH, ask<server_external_auth>},
    {kServerAlone, MSG_TYPE_SERVER_UPDATE_KEY, ask<server_update_key_online>},
    {kServerAlone, MSG_TYPE_PLATFORM_NUMBER, ask<server_get_platform_number>},
    {kServerAlone, MSG_TYPE_CARD_CONSUME, consume},
    {kServerAlone, MSG_TYPE_SERVER_SIGNATURE, beginSignature},
};

constexpr ReplyRoute kReaderReplies[] = {
    {kAll, Command::DeviceAuth, proveToServer},
    {{WORK_MODE_EX_MPOS}, Command::DeviceAuth, answer<MSG_TYPE_DEVICE_AUTH, checkExtendedAuth>},
    {kServerKeys, Command::WorkKeys, answer<MSG_TYPE_SYNC_WORK_KEYS, mpos_parse_sync_workkey>},
    {kAll, Command::ReadCard, answer<MSG_TYPE_READ_CARD, mpos_parse_magcard>},
    {kAll, Command::Pin, answer<MSG_TYPE_GET_PIN_INFO, mpos_parse_pin_info>},
    {kAll, Command::IcDebit, onDebitReply},
};

using enum ServerCommand;

constexpr ServerRoute kServerReplies[] = {
    {kServerModes, Login, report<MSG_TYPE_LOGIN, server_parse_login>},
    {kServerModes, DeviceAuth, report<MSG_TYPE_DEVICE_AUTH, server_parse_device_auth>},
    {kServerModes, Random, onRandom},
    {kServerModes, ExternalAuth, relay<server_parse_external_auth, mpos_external_auth, MSG_TYPE_SERVER_EXTERNAL_AUTH>},
    {kServerModes, UpdateKeys, relay<server_parse_update_key_online, mpos_sync_workkey, MSG_TYPE_SYNC_WORK_KEYS>},
    {kAll, PlatformNumber, relay<server_parse_platform_number, mpos_read_magcard, MSG_TYPE_READ_CARD>},
    {kPhoneKernelModes, PlatformNumber, openExtendedReader},
    {kServerKeys | WorkModes{TEST_MODE_EX_MPOS}, Consume, onConsume},
    {kAll, ReturnIcData, report<MSG_TYPE_CONSUME_ONLINE, server_parse_return_icdata>},
    {kPhoneKeys, PlatformNumber, continueOnlineConsume},
    {kPhoneKeys, ConsumeDecoded, passOn<MSG_TYPE_CONSUME_ONLINE>},
    {kServerAlone, PlatformNumber, keepPlatformNumber},
    {kServerAlone, Consume, passOn<MSG_TYPE_CARD_CONSUME>},
    {kServerAlone, ReturnIcData, passOn<MSG_TYPE_RETURN_IC_DATA>},
    {kServerAlone, Signature, onSignature<MSG_TYPE_SERVER_SIGNATURE>},
    {kServerModes, Signature, onSignature<MSG_TYPE_SIGNATURE>},
};

}  // namespace

Routes paymentServerRoutes() {
    return {kRequests, kReaderReplies, kServerReplies};
}

}  // namespace vantelo::businesslib
