#pragma once

#include <array>

#include "app/account/SettlementForm.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

class PhotoSlot;

// Binds the merchant's first settlement card: identity, card, branch and four photos.
class BindBankCardViewController : public BaseViewController, public SettlementForm {
public:
    // The scene that suits the display.
    static std::unique_ptr<BindBankCardViewController> make();
    // Tells a merchant without a settlement card so, and offers this screen.
    static void prompt(ui::Screen& from);

    // Opened on the way to a payment, to which it then returns.
    bool isFromConsume = false;

protected:
    virtual int photoHeight() const { return ui::scaled(80); }
    virtual QString photoSheetTitle() const { return {}; }

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // The first thing that the form lacks; null when it is complete.
    QString complaint() const;
    void submitButtonAction();
    void didBind(const RetrunVO& result);
    void wasRefused(const RetrunVO& result);

    ui::TextField* name_ = nullptr;
    ui::TextField* identityNumber_ = nullptr;
    std::array<PhotoSlot*, 4> photos_{};

    Owner locating_;
    QString city_;
    QString address_;
};

}  // namespace vantelo
