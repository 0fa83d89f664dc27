#pragma once

#include "sandbox/server/AppServer.h"

namespace vantelo::sandbox {

// The customer who scans the merchant's QR code with a wallet. Kept in the server's state.
class WalletCustomer {
public:
    struct Order {
        Charge charge;
        QString url;
        // Where WeChat's result is pushed to.
        QString channelId;
    };

    // The order on show: the latest, until it is settled.
    std::optional<Order> order;

    // These settle the order, if there is one.
    void pay(AppServer& server) { settle(server, true); }
    void failToPay(AppServer& server) { settle(server, false); }

private:
    void settle(AppServer& server, bool isPaid);
};

}  // namespace vantelo::sandbox
