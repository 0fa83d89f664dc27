/*
 * Opens the amount screen for quick and wallet payments, each under the service merchant that the
 * list has for it, if any.
 */
#include "app/payment/ConsumeViewController.h"
#include "app/quickpay/ServiceMerchants.h"
#include "app/shell/TextTools.h"
#include "app/shell/mainViewController.h"
#include "platform/ui/Alert.h"

namespace vantelo {

void mainViewController::openQuickPayment() {
    auto screen = makeAmountScreen(PayType::Quick);
    const MerchantList* quick = firstNamed(merchants_, kQuickMerchantName);
    screen->quickCustomerNo = quick ? quick->customerNo : "";
    push(std::move(screen));
}

void mainViewController::chooseWallet() {
    // The choices keep the order of kWallets, so the chosen index leads back to the same wallet.
    // It is also cast to PayType, so the wallets' PayType values must follow that order from 0.
    QStringList choices;
    for (const Wallet& wallet : kWallets) choices << wallet.word + QString("支付");
    ui::Alert::showActionSheet("选择收款方式", choices, *this, [this](int index) {
        const MerchantList* ofWallet = firstNamed(merchants_, kWallets[index].merchantName);
        // Without a merchant of the wallet's own, customerNo falls back to the merchant to work
        // under, while weChatCustomerNo stays empty.
        const MerchantList* merchant = ofWallet ? ofWallet : merchantToWorkUnder(merchants_);
        auto screen = makeAmountScreen(static_cast<PayType>(index));
        screen->weChatCustomerNo = ofWallet ? orEmpty(ofWallet->customerNo) : "";
        screen->customerNo = merchant ? orEmpty(merchant->customerNo) : "";
        screen->realName = orEmpty(realName());
        push(std::move(screen));
    });
}

}  // namespace vantelo
