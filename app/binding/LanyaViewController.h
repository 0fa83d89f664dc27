#pragma once

#include "app/binding/ReaderConnection.h"
#include "app/payment/CardPayment.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

// The connect screen: brings the merchant's reader to the connected state, then opens the screen that reads the card.
class LanyaViewController : public BaseViewController {
public:
    QString posSn_lanyaVC;
    QString customerNo;
    QString merchantName;

    // What follows is this payment; without one, a balance inquiry or a certification.
    std::optional<CardPayment> payment;
    bool isFromCertification = false;
    // Without this, and without a payment, a library reader is only connected and the screen stays.
    bool ada = false;
    // Announces the merchant as the current one, on loading.
    bool isChangeCustomer = false;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    void showRow(const ReaderConnection::Row& reader);
    void announceMerchant() const;
    void openCardScreen();

    const ReaderFamily* family_ = nullptr;
    std::unique_ptr<ReaderConnection> connection_;
    ui::Box* table_ = nullptr;
};

}  // namespace vantelo
