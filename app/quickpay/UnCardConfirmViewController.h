#pragma once

#include "app/quickpay/QuickPayment.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

class SendCodeButton;
namespace ui {
class Button;
class TextField;
}  // namespace ui

// Pays with a card that the server knows: asking for the SMS code places the order, and the code confirms it.
class UnCardConfirmViewController : public BaseViewController {
public:
    QuickPayment payment;
    QString customerNo;
    QString pan;
    // When empty, the screen asks for it.
    QString cvv;
    QString name;
    QString bankName;
    // The bank's code.
    QString bankImage;

private:
    void viewDidLoad() override;
    void backItemButton() override;
    QWidget* makeSummary() const;
    void makeControls();

    void getCodeBtnClick();
    void checkCode();
    void submitBtnClick();

    // The reply to the last order.
    std::optional<OrdersVODetail2> returnvo_;
    ui::TextField* cvvField_ = nullptr;
    ui::TextField* codeField_ = nullptr;
    SendCodeButton* getCodeBtn_ = nullptr;
    ui::Button* submitBtn_ = nullptr;
};

}  // namespace vantelo
