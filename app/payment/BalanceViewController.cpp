/*
 * Shows the merchant's balance under a picture, in one line of text. viewDidLoad() lays the label
 * out before load_data() sends the request, since the reply writes into that label.
 */
#include "app/payment/BalanceViewController.h"

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void BalanceViewController::viewDidLoad() {
    addleftAndTitle("余额查询");
    setBackground(kWhite);
    balanceLab_ = label("剩余余额:", 25, Qt::black);
    balanceLab_->setFixedHeight(50);
    // The line lies 10 points under the picture, and the figure starts 30 points under the line's top.
    constexpr int kLineHeight = 1;
    setContent(page({new ImageView("Regist-Tip", {screenSize().width(), 228}), space(10),
                     rule({.thickness = kLineHeight}), space(30 - kLineHeight), row({balanceLab_})->padded(30, 0)},
                    0, 0));
    load_data();
}

void BalanceViewController::load_data() {
    // With no reader serial the merchant is told to connect one, nothing is requested, and the
    // label keeps its bare caption.
    if (Util::get_posSn().isEmpty()) return CustomAlertView::showMsg("请连接ZEZOV");
    const auto show = [this](const UserVO& user) { balanceLab_->setText(sentence("剩余余额：%1 元", user.balance)); };
    request<UserVO>(Call::Read, "QueryBasicInfoNew.action",
                    {{"username", Util::get_username()}, {"posSn", Util::get_posSn()}},
                    {.progress = "正在载入", .onSuccess = show});
}

}  // namespace vantelo
