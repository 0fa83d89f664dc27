#include "sdk/BusinessLib/OrvekServer/liborvek/Response.h"

namespace vantelo::businesslib {

std::string orvek_server_lib_response_to_string(const Response& response) {
    return c_json_to_string(Json::object({{"status", statusText(response.status)},
                                          {"msg", response.msg ? Json(*response.msg) : Json()},
                                          {"data", response.data}}));
}

Answer answerWith(const Response& response) {
    return {response.status, orvek_server_lib_response_to_string(response)};
}

std::string statusText(std::uint8_t status) {
    return toHex({&status, 1});
}

}  // namespace vantelo::businesslib
