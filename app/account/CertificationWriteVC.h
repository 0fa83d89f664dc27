#pragma once

#include "app/payment/CardToVerify.h"
#include "app/shell/ViewController.h"

namespace vantelo {

// The second step of a certification: finds the type of the card that was read, and opens its holder's form.
class CertificationWriteVC : public ViewController {
public:
    // Its number and the kind of reader.
    CardToVerify card;

private:
    void viewDidLoad() override;
    void backItemButton() override { popToList(); }

    void getCardType();
    void openForm(const RetrunVO& cardType);
    void wasRefused(const RetrunVO& refusal);
    void popToList();
};

}  // namespace vantelo
