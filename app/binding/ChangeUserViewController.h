#pragma once

#include "app/binding/ReaderReadiness.h"
#include "app/payment/CardPayment.h"
#include "app/shell/BaseViewController.h"
#include "platform/ui/TableView.h"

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

    void takeMerchants(QList<MerchantList> merchants);
    std::optional<MerchantChoice> firstChoice(const QList<MerchantList>& rows) const;
    void showMerchants();
    QWidget* makeRow(const MerchantList& merchant) const;
    void choose(const MerchantList& merchant);
    bool isChosen(const MerchantList& merchant) const;
    // The rows that carry the check mark.
    std::vector<ui::IndexPath> chosenRows() const;

    ui::TableData<QList<MerchantList>> rows_;
    std::optional<MerchantChoice> choice_;
    ReaderReadiness readiness_{*this};

    ui::Button* defaultButton_ = nullptr;
    ui::TableView* list_ = nullptr;
};

}  // namespace vantelo
