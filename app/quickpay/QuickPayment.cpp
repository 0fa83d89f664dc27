/*
 * Builds the order's common parameters and later confirms that order with its code. A confirmation
 * ends in the sales slip, the caller's refusal handler or the way home.
 */
#include "app/quickpay/QuickPayment.h"

#include "app/records/PayDetailVC.h"

namespace vantelo {

Dictionary QuickPayment::orderParams(const QString& pan, const QString& cvv, const QString& customerNo) const {
    return {{"username", Util::get_username()},
            {"pan", pan},
            {"cvv", cvv},
            {"prdtName", main_product},
            {"amount", main_amont.text()},
            {"coordinate", main_street},
            {"customerNo", customerNo}};
}

void confirmQuickPayment(ViewController& screen, const QString& externalId, const QString& validCode,
                         const QString& progress, std::function<void(const OrdersVODetail2&)> onRefusal) {
    // The handlers hold the screen by reference, so it must still exist when they run.
    const auto openSlip = [&screen](const OrdersVODetail2& order) {
        auto slip = std::make_unique<PayDetailVC>();
        slip->noCardvo2 = order;
        screen.push(std::move(slip));
    };
    // Without an answer the card may have been charged, so the code isn't sent again; the user is
    // told and taken home.
    const auto sendToTheBills = [&screen] {
        ui::Alert::show(ViewController::unknownOutcome(), screen, [&screen](int) { screen.popToHome(); });
    };
    screen.request<OrdersVODetail2>(
        Call::Write, "ValidateCode.action",
        {{"username", Util::get_username()}, {"externalId", externalId}, {"validCode", validCode}},
        {.progress = progress,
         .onSuccess = openSlip,
         .onRefusal = std::move(onRefusal),
         .onUnknownOutcome = sendToTheBills});
}

}  // namespace vantelo
