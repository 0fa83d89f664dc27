/*
 * Opens the card payment and prepares the amount screen that the other ways of paying share.
 */
#include <algorithm>

#include "app/binding/BindPosViewController.h"
#include "app/binding/ReaderFamily.h"
#include "app/payment/ConsumeViewController.h"
#include "app/shell/mainViewController.h"

namespace vantelo {

// figures_ must hold a reply, which tapTile ensures. The limits are copied, so a later reply does
// not change a screen that is already made.
std::unique_ptr<ConsumeViewController> mainViewController::makeAmountScreen(PayType payType) const {
    auto screen = std::make_unique<ConsumeViewController>();
    screen->payType = payType;
    screen->balanceMount = figures_->balance;
    screen->maxAmount = figures_->maxAmount;
    screen->systemLimit = figures_->systemLimit;
    return screen;
}

bool mainViewController::hasBoundReader() const {
    // Any listed reader will do, so the current merchant may have none and payment still opens,
    // with an empty posSn.
    return ReaderFamily::of(current_.posSn) ||
           std::ranges::any_of(merchants_, [](const MerchantList& row) { return ReaderFamily::of(row.posSn); });
}

void mainViewController::openCardPayment() {
    if (!hasBoundReader()) return push(std::make_unique<BindPosViewController>());
    auto screen = makeAmountScreen(PayType::Card);
    screen->posSn_xiaofeiVC = current_.posSn;
    screen->merchantName = current_.merchantName;
    screen->customerNo = current_.customerNo;
    screen->isBinding = !figures_->pan.isEmpty();
    push(std::move(screen));
}

}  // namespace vantelo
