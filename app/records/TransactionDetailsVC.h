#pragma once

#include "app/quickpay/WalletPayResult.h"
#include "app/shell/Amount.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

// The details of one wallet payment.
class TransactionDetailsVC : public BaseViewController {
public:
    WalletPayResult resultDict;
    // The wallet's word, such as "微信".
    QString navTitle;
    // Opened from the bill list, the screen does not offer that list again.
    bool isfromList = false;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void rightItemButton() override;

    Amount remainingLimit_;
};

}  // namespace vantelo
