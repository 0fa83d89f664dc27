#pragma once

#include "app/binding/ReaderReadiness.h"
#include "app/payment/CardPayment.h"
#include "app/payment/PaymentNotices.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class Label;
}
class KeyBardViewController;
class ProductPanel;

enum class PayType { WeChat, Alipay, Baidu, Jd, Quick, Card };

// The amount screen, where every payment starts. It stays under the later screens of a card payment, and sends that
// payment's one request.
class ConsumeViewController : public BaseViewController {
public:
    PayType payType = PayType::Card;
    QString posSn_xiaofeiVC;
    QString merchantName;
    QString customerNo;
    // Limits in yuan: what is left of today's, that of one payment, and that above which a card must be certified.
    // A missing one reads 0.
    QString balanceMount;
    QString maxAmount;
    QString systemLimit;
    // The merchant has a settlement card.
    bool isBinding = false;
    // The numbers of the wallet's and of the quick-payment merchant; empty until the acquirer has opened them.
    QString weChatCustomerNo;
    QString quickCustomerNo;
    QString realName;

private:
    struct PayKind {
        const char* title;
        const char* buttonTitle;
        // The name of the merchant that the acquirer opens for this kind of payment.
        const char* merchantName;
    };
    // The card road and the others word two refusals differently. %1 is the limit.
    struct LimitTexts {
        const char* aboveBalance;
        const char* aboveMaximum;
    };

    const PayKind& payKind() const;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void backItemButton() override;
    void rightItemButton() override;

    Amount amount() const;
    void showAmount();
    void clearAmount();
    // Shows the shared alert when it answers false.
    bool checkAmount(const LimitTexts& texts) const;
    void locate();
    void getPrincipalInfomation();
    void pay();

    // The card road: ConsumeViewControllerCard.cpp.
    void prepareCardPayment();
    void actionCardPayWithButton();
    void askToBindSettlementCard();
    void chooseMerchant(const CardPayment& payment);
    void set_Postdic(const Dictionary& cardDictionary);
    void beginTrans(const Dictionary& cardDictionary);
    void transactionSuccess(const Verdict& verdict);

    // The quick-payment and wallet roads: ConsumeViewControllerUnCard.cpp.
    void loadWalletMerchant();
    void announceServiceMerchant();
    void actionUnCardPayWithButton();
    void payByWallet(Amount amount);
    void verifyReferralCode(const QString& code, Amount amount);
    void placeWalletOrder(Amount amount);
    void showCode(const OrderNoModel& order, Amount amount);

    std::optional<QString> listedWalletNo_;
    QString verifiedAgentNo_ = "";
    // Null until the phone has been located.
    QString main_street_;
    ReaderReadiness readiness_{*this};
    OrdersVODetail2 detail_;

    ui::Label* tfMoney_ = nullptr;
    KeyBardViewController* keypad_ = nullptr;
    ProductPanel* productsView_ = nullptr;
};

}  // namespace vantelo
