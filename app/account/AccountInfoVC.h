#pragma once

#include "app/shell/BaseViewController.h"
#include "app/shell/Notices.h"

namespace vantelo {

// The account page of one merchant, and the way to all that can be changed or looked up about it.
class AccountInfoVC : public BaseViewController {
public:
    MerchantChoice merchant;

private:
    void viewDidLoad() override;
    void rightItemButton() override;

    void load_data();
    void changeCustomer(const MerchantChoice& chosen);
    void showDetails(const UserVO& details);
    QWidget* makeAuditRow();

    void openChangeMenu();
    void openOther();
    void loginOutBtnClick();

    // Empty until the first good reply about this merchant.
    UserVO details_;
    ui::Box* facts_ = nullptr;
};

}  // namespace vantelo
