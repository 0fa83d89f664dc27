#pragma once

#include "app/shell/Amount.h"
#include "app/shell/ViewController.h"

namespace vantelo {

// What is being sold, as the amount screen hands it to the quick-payment screens.
struct QuickPayment {
    Amount main_amont;
    // The coordinate, longitude first.
    QString main_street;
    QString main_product;

    // The keys that every `QuickCardPay.action` has.
    Dictionary orderParams(const QString& pan, const QString& cvv, const QString& customerNo) const;
};

// Confirms a placed order with its SMS code, which charges the card, and opens the sales slip.
void confirmQuickPayment(ViewController& screen, const QString& externalId, const QString& validCode,
                         const QString& progress, std::function<void(const OrdersVODetail2&)> onRefusal);

}  // namespace vantelo
