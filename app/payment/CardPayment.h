#pragma once

#include "app/shell/Amount.h"
#include "app/shell/Notices.h"

namespace vantelo {

// What the amount screen has settled of a card payment. The screens of the card road hand it on unchanged.
struct CardPayment {
    // Its "posSn" chooses the reader.
    MerchantChoice merchant;
    Amount amount;
    QString prdName;
    QString coordinate;
    // Above the system limit, where the card must be certified in its holder's name.
    bool isExcessAmount = false;
};

// A merchant's fee cap with two decimals, or "--" for none.
inline QString capText(const QString& upperLimit) {
    return upperLimit.isEmpty() ? "--" : Amount::fromText(upperLimit).text();
}

}  // namespace vantelo
