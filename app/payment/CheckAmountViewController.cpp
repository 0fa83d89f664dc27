#include "app/payment/CheckAmountViewController.h"

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void CheckAmountViewController::viewDidLoad() {
    addTitle("余额查询");
    const bool hasBalance = isSuccess(code);
    const QString outcome = hasBalance ? QString("查询成功,您的账户当前可用余额为%1元").arg(balance) : failReason;
    Box* result = column({centred(icon(hasBalance ? "CheckAmountYes" : "CheckAmountNo", 100)), space(kGap),
                          label("查询结果", scaled(15))->bold()->centred(),
                          label(outcome, scaled(15), kSecondary)->centred()->wrapped()});
    setContent(page({card({result->padded(24, 40)}), space(kGap), button("返回", [this] { popToHome(); })}));
}

}  // namespace vantelo
