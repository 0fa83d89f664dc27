#pragma once

#include "app/shell/Amount.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

// A wallet order as a QR code for the customer to scan. WeChat's result comes as a push; Alipay's is asked for
// each time the screen comes into view.
class TwoDimensionalCodeVC : public BaseViewController {
public:
    Amount amount;
    QString codeUrl;
    bool isAlipay = false;
    // What the Alipay query names: the wallet's merchant and the order.
    QString customerNo;
    QString externalid;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void rightItemButton() override;
    void alipayReturn();
};

}  // namespace vantelo
