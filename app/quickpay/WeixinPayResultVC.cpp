#include "app/quickpay/WeixinPayResultVC.h"

#include "app/quickpay/TwoDimensionalCodeVC.h"
#include "app/records/TransactionDetailsVC.h"
#include "app/shell/Amount.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<WeixinPayResultVC>("WeixinPayResultVC");

}  // namespace

void WeixinPayResultVC::viewDidLoad() {
    addleftAndTitle(sentence("%1支付", navTitle));
    const bool isSuccess = resultDict.isSuccess();
    Button* details = textButton("查看交易详情", [this] { viewTransactionDetailsBtnClick(); })
                          ->colored(kDarkGrey)
                          ->sized(scaled(14), 44);
    QFont underlined = details->font();
    underlined.setUnderline(true);
    details->setFont(underlined);

    Box* result = column({
        centred(icon(isSuccess ? "common_succ" : "common_fail", 84)),
        label(isSuccess ? "交易成功" : "交易失败", scaled(14), isSuccess ? kInk : kRed)->centred(),
    });
    // A failure has no amount, and no room is kept for one.
    if (isSuccess)
        result->add(label("￥" + Amount::fromText(resultDict.cash_fee).text(), scaled(14), kGreen)->centred());
    result->add(centred(details));
    setContent(page({result->padded(kMargin, 40)}));
}

void WeixinPayResultVC::backItemButton() {
    // The code has been used, so the way back leads past it.
    auto* codeScreen = dynamic_cast<TwoDimensionalCodeVC*>(screenBelow());
    codeScreen ? codeScreen->pop() : pop();
}

void WeixinPayResultVC::viewTransactionDetailsBtnClick() {
    auto details = std::make_unique<TransactionDetailsVC>();
    details->resultDict = resultDict;
    details->navTitle = navTitle;
    push(std::move(details));
}

}  // namespace vantelo
