#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

namespace ui {
class Button;
}
class MyView;

// Takes the cardholder's signature, which completes the card dictionary and sets the payment going.
class BCardSignViewController : public ViewController {
public:
    Dictionary paramesDic;
    // A chip card in a library reader.
    bool awaitsIssuerAnswer = false;

    ~BCardSignViewController() override;
    bool isLandscape() const override { return true; }

private:
    void viewDidLoad() override;
    void backItemButton() override;

    void signSure();
    void actionAgainWithButton();
    void acctionComplateWithButton();

    MyView* vSignViw_ = nullptr;
    ui::Button* resetBtn_ = nullptr;
    ui::Button* subBtn_ = nullptr;
};

}  // namespace vantelo
