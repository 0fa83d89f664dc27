#pragma once

#include "app/payment/CardToVerify.h"
#include "app/quickpay/QuickPayment.h"
#include "app/shell/BaseViewController.h"
#include "platform/ui/TableView.h"

namespace vantelo {

// The first screen of a quick payment: the cards saved by earlier ones, and the way to pay with a new card.
class UnCardConsumeViewController : public BaseViewController {
public:
    QuickPayment payment;
    // The quick-payment merchant that the home screen knew; may be empty.
    QString quickCustomerNo;

    // Lists one more card, until the next load.
    void addBank(const NoCardConstanceVO& card) { showCards(*m_Data + QList{card}); }
    // Despite its name it deletes nothing: it loads the list again, naming no card.
    void deleteCards() { requestCards({{"Id", ""}}, ""); }

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    void getMerchantList();
    void chooseMerchant(const QList<MerchantList>& merchants);
    void load_data_for_card() { requestCards({}, "正在加载..."); }
    void requestCards(Dictionary params, const QString& progress);
    void showCards(const QList<NoCardConstanceVO>& cards);
    void deleteCard(const NoCardConstanceVO& card);

    void pushAddBank();
    void submitReferralCode(const QString& code);
    void openNewCard(const UserVO& merchant, const QString& agentNo = {});

    void payWith(const NoCardConstanceVO& saved);
    void authenticationVerify(const NoCardConstanceVO& saved, const CardToVerify& card);
    void openHolderForm(const NoCardConstanceVO& saved, const CardToVerify& card);
    void openConfirmation(const NoCardConstanceVO& saved, const QString& bankName, const QString& holderName);

    ui::TableData<QList<NoCardConstanceVO>> m_Data;
    QString currentCustomerNo_;
    // The checks of the card tapped last, which end with the next tap or when the screen is covered.
    Owner cardChecks_;
    ui::TableView* table_ = nullptr;
    QWidget* addCardEntry_ = nullptr;
};

}  // namespace vantelo
