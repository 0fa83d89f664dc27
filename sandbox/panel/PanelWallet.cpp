/*
 * Makes the row in which a customer pays a scanned order or fails to; both keys are enabled only
 * while an order is open.
 */
#include "sandbox/panel/Panel.h"
#include "sandbox/server/ServiceMerchants.h"
#include "sandbox/server/WalletCustomer.h"

namespace vantelo::sandbox {

using namespace ui;

QWidget* Panel::makeWalletCustomer() {
    AppServer& server = world_.server;
    WalletCustomer& customer = server.state<WalletCustomer>();
    Label* state = caption();
    // Capturing by reference is sound here because both names are references to objects that
    // outlive this call.
    Button* pays = key("顾客付款", [&] { customer.pay(server); });
    Button* fails = key("付款失败", [&] { customer.failToPay(server); });
    watch([=, &customer] {
        state->setText(customer.order ? "扫码：待付 ￥" + yuanText(customer.order->charge.amountFen)
                                      : QString("推荐码：") + kReferralCode);
        pays->setEnabled(customer.order.has_value());
        fails->setEnabled(customer.order.has_value());
    });
    return row({grow(state), pays, fails}, 6);
}

}  // namespace vantelo::sandbox
