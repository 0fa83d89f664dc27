#include "app/payment/BalanceViewController.h"

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void BalanceViewController::viewDidLoad() {
    addleftAndTitle("余额查询");
    setBackground(kWhite);
    balanceLab_ = label("剩余余额:", 25, Qt::black);
    balanceLab_->setFixedHeight(50);
    const int width = screenSize().width();
    setContent(page({new ImageView("Regist-Tip", {width, 228}), space(10), rule({.thickness = 1}), space(30),
                     row({balanceLab_})->padded(30, 0)},
                    0, 0));
    load_data();
}

void BalanceViewController::load_data() {
    if (Util::get_posSn().isEmpty()) return CustomAlertView::showMsg("请连接ZEZOV");
    const auto show = [this](const UserVO& user) { balanceLab_->setText("剩余余额：" + user.balance + " 元"); };
    request<UserVO>("QueryBasicInfoNew.action", {{"username", Util::get_username()}, {"posSn", Util::get_posSn()}},
                    {.progress = "正在载入", .onSuccess = show});
}

}  // namespace vantelo
