#pragma once

#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/BusinessLib/ReaderFrame.h"

// The requests to the payment server that keep or use state. A builder gives a server frame; a parser takes the
// payload of the reply. Each gives nothing when a text is missing or too long for its field.
namespace vantelo::businesslib {

// ServerRequests.cpp: the account and the reader's keys.
std::optional<Bytes> server_login(std::string_view input);
std::optional<std::string> server_parse_login(std::string_view reply);
std::optional<Bytes> server_get_random(std::string_view input);
std::optional<Bytes> server_parse_random(std::string_view reply);
// The input is the reader's random, as plain text.
std::optional<Bytes> server_external_auth(std::string_view random);
std::optional<Bytes> server_parse_external_auth(std::string_view reply);
// The input is the answer that mpos_parse_device_auth gave.
std::optional<Bytes> server_device_auth(std::string_view input);
std::optional<std::string> server_parse_device_auth(std::string_view reply);
std::optional<Bytes> server_update_key_online(std::string_view input);
// Gives the body of the reader's work key command.
std::optional<Bytes> server_parse_update_key_online(std::string_view reply);

// ServerTrade.cpp: a trade, in this order.
std::optional<Bytes> server_get_platform_number(std::string_view input);
// Gives the body of the reader's read-card command.
std::optional<Bytes> server_parse_platform_number(std::string_view reply);
// These three keep what the reader sent for the server, and answer only its status.
std::optional<std::string> mpos_parse_magcard(const ReaderReply& reply);
std::optional<std::string> mpos_parse_debit_for_purchase(const ReaderReply& reply);
std::optional<std::string> mpos_parse_pin_info(const ReaderReply& reply);
std::optional<Bytes> server_card_consume();
// For a trade whose card fields the host has put into the text.
std::optional<Bytes> server_card_consume_btreader(std::string_view text);
// The reply itself for a stripe card; for a chip, what the issuer sends the card.
std::optional<Bytes> server_parse_card_consume(std::string_view reply);
std::optional<Bytes> server_return_icdata(ByteView data);
std::optional<std::string> server_parse_return_icdata(std::string_view reply);
// The segment that gSignatureCnt names. The image is taken only when none is held.
std::optional<Bytes> server_signature(ByteView image = {});
// Whether the server took the segment.
std::optional<bool> server_parse_signature(std::string_view reply);

// CommonRequests.cpp: the file requests with the login account added. The dispatcher sends them without it.
std::optional<Bytes> server_upload(std::string_view input);
std::optional<Bytes> server_upload_finish(std::string_view input);
std::optional<Bytes> server_download_request(std::string_view input);
std::optional<Bytes> server_download(std::string_view input);

// For the builders and parsers. Each logs what is missing.
Json parseFor(const char* function, std::string_view text);
Json required(const Json& object, const char* key);
std::optional<std::string> requiredText(const Json& object, const char* key, std::size_t maxLength = SIZE_MAX);
std::optional<Bytes> requiredBytes(const Json& object, const char* key, std::size_t maxSize);

inline constexpr std::size_t kMaxAccountLength = 19;

}  // namespace vantelo::businesslib
