#pragma once

#include "app/quickpay/QuickPayment.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

class CardNumberField;
struct CardToVerify;
namespace ui {
class TextField;
}

// A quick payment with one of the merchant's own credit cards, typed in: the card is identified, checked against the
// merchant's real name and charged once the SMS code confirms the order.
class AddBankCardViewController : public BaseViewController {
public:
    QuickPayment payment;
    // The identity kept in the user settings goes before these two.
    QString name;
    QString idNum;
    QString customerNo;
    // The verified referral code of a user who has no merchant.
    QString agentNo;

private:
    void viewDidLoad() override;
    void makeFields();
    // The first thing that keeps the form from being sent; null if nothing does.
    QString complaint() const;

    void didSubmit();
    void authenticationVerify(const CardToVerify& card);
    void regularQuickTrans();
    void takeOrder(const OrdersVODetail2& order);
    void askForSmsCode(const QString& externalId);

    CardNumberField* tfBankCard_ = nullptr;
    ui::TextField* tfValidity_ = nullptr;
    ui::TextField* tfCVV_ = nullptr;
    ui::TextField* tfMobileNumber_ = nullptr;
};

}  // namespace vantelo
