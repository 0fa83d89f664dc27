#pragma once

#include "app/payment/CardRead.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

// The card-read screen of a balance inquiry and of a certification. Opened without a reader's serial, as for a
// phone top-up, it reads nothing.
class BCardEnterViewController : public BaseViewController {
public:
    QString posSn_please_card;
    QString customerNo;
    bool isFromCertification = false;
    // Opened by the connect screen, to which a cancelled read must not fall back.
    bool abc = false;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void backItemButton() override;

    void onCard(CardData card);
    void openCertification(const CardData& card);

    std::unique_ptr<CardRead> read_;
    bool hasRead_ = false;
};

}  // namespace vantelo
