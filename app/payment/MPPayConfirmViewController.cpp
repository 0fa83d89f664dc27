/*
 * Shows the four texts of a phone top-up for confirmation, then opens the card screen by its scene
 * name.
 */
#include "app/payment/MPPayConfirmViewController.h"

#include "app/payment/BCardInfoModel.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<MPPayConfirmViewController>("MPPayConfirmViewController");

}  // namespace

void MPPayConfirmViewController::viewDidLoad() {
    addleftAndTitle("交易确认");
    setContent(page({
        card({valueRow("手机号码", mobileNumber), valueRow("号码类型", numType), valueRow("充值面额", rechargeMoney),
              valueRow("待付金额", pendingMoney)}),
        space(kGap),
        button("确认", [this] { actionDone(); }),
    }));
}

void MPPayConfirmViewController::actionDone() {
    // Set before the push, because the type travels through the shared model and not through the
    // new screen's fields.
    BCardInfoModel::shareInterface().tType = BCardInfoModel::kTopUp;
    Unity::pushXibViewController("BCardEnterViewController", *this);
}

}  // namespace vantelo
