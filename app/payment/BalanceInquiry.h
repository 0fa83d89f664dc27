#pragma once

#include "app/payment/CardData.h"
#include "app/shell/ViewController.h"

namespace vantelo {

// The question for a card's balance, once the card has been read.
struct BalanceInquiry {
    QString posSn;
    QString customerNo;
    CardData card;

    // Asks the app server, gives a library reader the verdict and opens the result over the screen. False, and nothing
    // asked, when the card's number cannot be enciphered, which the merchant has been told.
    bool send(ViewController& screen) const;

private:
    std::optional<Dictionary> params() const;
};

}  // namespace vantelo
