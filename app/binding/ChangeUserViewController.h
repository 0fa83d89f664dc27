#pragma once

#include "app/binding/ReaderReadiness.h"
#include "app/payment/CardPayment.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class Button;
}

// The choice of the current merchant, and whether it is the user's default.
class ChangeUserViewController : public BaseViewController {
public:
    // The current merchant.
    QString posSn;
    QString customerNo;
    QString name;
    // With a payment, only merchants with a reader are listed, and the payment goes on to the chosen one's reader.
    std::optional<CardPayment> payment;

private:
    void viewDidLoad() override;
    void viewWillDisappear() override;
    void rightItemButton() override;

    void takeMerchants(const QList<MerchantList>& merchants);
    std::optional<MerchantChoice> firstChoice() const;
    void showMerchants();
    QWidget* makeRow(const MerchantList& merchant);
    void choose(const MerchantList& merchant);

    QList<MerchantList> rows_;
    std::optional<MerchantChoice> choice_;
    ReaderReadiness readiness_{*this};

    ui::Button* defaultButton_ = nullptr;
    ui::Box* list_ = nullptr;
};

}  // namespace vantelo
