#pragma once

#include "app/payment/CardRead.h"
#include "app/payment/CardToVerify.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

// The card-read screen of a payment. Each appearance starts a new read.
class BCardConsumeEnterViewController : public BaseViewController {
public:
    CardPayment payment;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void backItemButton() override;

    void onCard(CardData card);
    void popToAmount();

    void getCardTypeAndBankNameAuthenticationDict(const CardData& card);
    void authenticationVerifyParameterDict(const CardData& card, const CardToVerify& subject);
    void openForm(CardData card, const CardToVerify& subject);

    std::unique_ptr<CardRead> read_;
};

}  // namespace vantelo
