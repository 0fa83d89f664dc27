/*
 * Opens the account, certification and withdrawal screens.
 */
#include "app/account/AccountInfoVC.h"
#include "app/account/BindBankCardViewController.h"
#include "app/account/CertificationVC.h"
#include "app/account/DrawMoneyViewController.h"
#include "app/shell/mainViewController.h"

namespace vantelo {

void mainViewController::openAccount() {
    // Without a listed merchant there is no number to pass on, so the tap does nothing.
    const MerchantList* listed = merchantNamed(current_.merchantName);
    if (!listed) return;
    auto account = std::make_unique<AccountInfoVC>();
    account->merchant = {current_.merchantName, current_.posSn, listed->customerNo};
    push(std::move(account));
}

void mainViewController::openCertification() {
    // Certification needs a bank card first. Reading figures_ relies on tapTile having checked it.
    if (figures_->pan.isEmpty()) return BindBankCardViewController::prompt(*this);
    push(std::make_unique<CertificationVC>());
}

void mainViewController::openWithdrawal() {
    push(std::make_unique<DrawMoneyViewController>());
}

}  // namespace vantelo
