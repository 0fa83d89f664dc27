#pragma once

#include "app/payment/CardToVerify.h"
#include "app/shell/ViewController.h"

namespace vantelo {

class MobileNumberField;
class SendCodeButton;
namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

// The form on which a card's holder proves their real name. A card payment, a quick payment and a certification
// all open it, and each says where it leads.
class WriteCardInfomationVC : public ViewController {
public:
    CardToVerify card;
    // The holder is the merchant, whose name and identity number are fetched and shown. No validity, CVV or SMS
    // code is asked for.
    bool isFromQuick = false;
    // After the success alert. The form stays on the stack unless this removes it.
    std::function<void(const QString& holderName)> onVerified;
    // In the place of the back button's pop.
    Work onBack;

private:
    void viewDidLoad() override;
    void backItemButton() override { onBack ? onBack() : pop(); }

    std::vector<QWidget*> makeHolderRows();
    void makeCodeField();
    void warnOnLeaving(ui::TextField* field, bool (*isWellFormed)(const QString&), const QString& warning);
    void showMobileVerdict(bool isUsable);
    bool asksCreditCardData() const { return card.isCreditCards && !isFromQuick; }

    void getPrincipalInfomation();
    void sendMessageBtnClick();
    void submit();
    // The first thing that is wrong with the input; null if nothing is.
    QString complaintBeforeCode() const;
    QString complaintBeforeSubmit() const;
    QString mobileComplaint() const;
    std::optional<Dictionary> filledParams() const;

    UserVO bizniss_;
    // Those that the layout lacks are null.
    ui::Label* principalName_ = nullptr;
    ui::Label* principalId_ = nullptr;
    ui::TextField* tfName_ = nullptr;
    ui::TextField* tfId_ = nullptr;
    ui::TextField* tfValidDate_ = nullptr;
    ui::TextField* tfCVV_ = nullptr;
    MobileNumberField* tfMobileNumber_ = nullptr;
    ui::TextField* tfCode_ = nullptr;
    SendCodeButton* getCodeBtn_ = nullptr;
    ui::Button* submitBtn_ = nullptr;
};

}  // namespace vantelo
