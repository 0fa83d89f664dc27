/*
 * Listens for wallet results from the time the screen is about to appear until it is about to
 * disappear. A result comes either from the Alipay notice or from a server push, and both roads
 * meet in one method that fills a result screen and pushes it.
 */
#include "app/shell/BaseViewController.h"

#include "app/quickpay/WeixinPayResultVC.h"
#include "app/shell/Notices.h"
#include "app/shell/Unity.h"

namespace vantelo {

void BaseViewController::viewWillAppear() {
    NotificationCenter::observe(*this, notices::kAliPay,
                                [this](const WalletPayResult& result) { showWalletResult("支付宝", result); });
    NotificationCenter::observe(*this, notices::kPayResultInfo, [this](const QJsonObject& userInfo) {
        // The notice carries pushes of other kinds too; one that does not read as a wallet payment
        // is passed over.
        if (const std::optional<WalletPush> push = WalletPush::read(userInfo))
            showWalletResult(push->walletWord, push->result);
    });
}

void BaseViewController::viewWillDisappear() {
    // A screen that went on observing while covered would open a second result screen for the same
    // payment.
    NotificationCenter::stopObserving(*this, notices::kAliPay);
    NotificationCenter::stopObserving(*this, notices::kPayResultInfo);
}

void BaseViewController::showWalletResult(const QString& walletWord, const WalletPayResult& result) {
    auto screen = Unity::getXibViewController<WeixinPayResultVC>("WeixinPayResultVC");
    screen->navTitle = walletWord;
    screen->resultDict = result;
    // Only a successful payment changes today's figures, so a failed one asks for no new query.
    if (result.isSuccess()) NotificationCenter::post(notices::kQueryBasicInfo);
    push(std::move(screen));
}

}  // namespace vantelo
