#pragma once

#include "app/payment/CardRead.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

// Whoever the card-read screen asks to look for a card again.
class BCardEnterDelegate : public virtual Owner {
public:
    virtual void checkCard() = 0;
};

// The card-read screen of a balance inquiry and of a certification. Opened without a reader's serial, as for a
// phone top-up, it reads nothing.
class BCardEnterViewController : public BaseViewController {
public:
    QString posSn_please_card;
    QString customerNo;
    bool isFromCertification = false;
    // Opened by the connect screen, to which a cancelled read must not fall back.
    bool abc = false;
    Weak<BCardEnterDelegate> delegate;

    // Actions that a control of the screen may be given; its own road takes none of them.
    // The signature, and the PIN screen over it. No read of this screen pays, so there is no card dictionary to sign.
    void successed();
    void toNextViewController();
    void check_Card();
    void creatReadCardHub();

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void backItemButton() override;

    void onCard(CardData card);
    void openCertification(const CardData& card);

    std::unique_ptr<CardRead> read_;
    std::shared_ptr<ui::ProgressView> readCardHub_;
    bool hasRead_ = false;
};

}  // namespace vantelo
