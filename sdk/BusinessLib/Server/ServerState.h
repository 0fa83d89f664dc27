#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::businesslib {

// The trade that is being paid through the payment server.
struct Consumption {
    // The server's number for it, and its YYMMDD and hhmmss.
    std::int64_t tradeId = 0;
    std::string tradeDate, tradeTime;

    std::string account, deviceSerial, currency, coordinate, remarks, product;
    std::uint8_t tradeType = 0;
    std::uint64_t cents = 0;

    // As the reader enciphered them, under keys that only the server has.
    std::uint8_t cardTag = 0;
    Bytes cardData, pinBlock;
};

// What the requests to the payment server keep for one another.
struct ServerState {
    static constexpr int kNoSignature = -1;

    std::string gaccount_buf;
    std::string devicesn_buf_g;
    Bytes server_random_buf;
    Consumption gConsume;
    // The host's request, while it waits for its trade number in work mode 3.
    std::string onlineConsume;

    Bytes gSignatureBuff;
    // How many segments follow the one under way.
    int gSignatureCnt = kNoSignature;
};

inline ServerState& serverState() {
    static auto* instance = new ServerState;
    return *instance;
}

}  // namespace vantelo::businesslib
