#pragma once

#include "app/quickpay/WalletPayResult.h"
#include "app/shell/ViewController.h"

namespace vantelo {

// The outcome of one payment from any wallet.
class WeixinPayResultVC : public ViewController {
public:
    WalletPayResult resultDict;
    // The wallet's word, such as "微信".
    QString navTitle;

private:
    void viewDidLoad() override;
    void backItemButton() override;
    void viewTransactionDetailsBtnClick();
};

}  // namespace vantelo
