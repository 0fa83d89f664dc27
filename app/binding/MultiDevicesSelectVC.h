#pragma once

#include "app/shell/BaseViewController.h"
#include "app/shell/Notices.h"

namespace vantelo {

// Lists readers of the account by their family, to switch to one of them.
class MultiDevicesSelectVC : public BaseViewController {
public:
    QList<MerchantChoice> dataArr;

    // The connect screen, which makes the reader's merchant the current one.
    static std::unique_ptr<ui::Screen> makeConnectScreen(const MerchantChoice& merchant);

private:
    void viewDidLoad() override;
};

}  // namespace vantelo
