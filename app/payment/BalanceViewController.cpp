#include "app/payment/BalanceViewController.h"

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void BalanceViewController::viewDidLoad() {
    addleftAndTitle("余额查询");
    setBackground(kWhite);
    balanceLab_ = label("剩余余额:", 25, Qt::black)->centred()->wrapped();
    setContent(page({centred(icon("Regist-Tip", 228)), separator(0), space(kMargin), balanceLab_}));
    load_data();
}

void BalanceViewController::load_data() {
    if (Util::get_posSn().isEmpty()) return CustomAlertView::showMsg("请连接ZEZOV");
    const auto show = [this](const UserVO& user) { balanceLab_->setText("剩余余额：" + user.balance + " 元"); };
    request<UserVO>("QueryBasicInfoNew.action", {{"username", Util::get_username()}, {"posSn", Util::get_posSn()}},
                    {.progress = "正在载入", .onSuccess = show});
}

}  // namespace vantelo
