#pragma once

#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/BusinessLib/Result.h"

namespace vantelo::businesslib {

enum ServerStatus : std::uint8_t { kStatusOk = 0, kStatusCheckFailed = 1, kStatusParameterError = 2 };

// One answer of the local key server or of the card data decoders.
struct Response {
    std::uint8_t status = kStatusOk;
    std::optional<std::string> msg;
    Json data;
};

// The status byte, and the answer as JSON text.
using Answer = Result<std::string>;

// The envelope {"status", "msg", "data"}.
std::string orvek_server_lib_response_to_string(const Response& response);
Answer answerWith(const Response& response);

// A status as every answer carries it: two upper-case hexadecimal digits.
std::string statusText(std::uint8_t status);

}  // namespace vantelo::businesslib
