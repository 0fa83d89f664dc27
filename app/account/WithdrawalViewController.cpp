/*
 * Shows a fixed withdrawal page, a plate with a badge and two lines of text, above a button whose
 * tap raises an alert.
 */
#include "app/account/WithdrawalViewController.h"

#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// Initialising this constant is what registers the page under its name.
const bool kIsScene = Unity::addScene<WithdrawalViewController>("WithdrawalViewController");

}  // namespace

void WithdrawalViewController::viewDidLoad() {
    addleftAndTitle("立即提现");
    setContent(page({
        column({centred(badge("payments", kOrange, 64)), label("提现到结算卡", kTitle)->bold()->centred(),
                caption("款项将转入您绑定的结算银行卡")->centred()})
            ->filled(kWhite, kRadius)
            ->padded(kMargin, 36),
        space(kGap),
        button("确认提现",
               [] {
                   Alert::show({"提示", "俩小时后到账！"});
               }),
    }));
}

}  // namespace vantelo
