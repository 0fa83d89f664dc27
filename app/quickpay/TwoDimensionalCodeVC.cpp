#include "app/quickpay/TwoDimensionalCodeVC.h"

#include "app/quickpay/QrCodeView.h"
#include "app/quickpay/WalletPayResult.h"
#include "app/records/PayListViewController.h"
#include "platform/devices/Devices.h"
#include "platform/devices/PhotoAlbum.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kCodeSide = 135;
constexpr int kSectionGap = 10;
constexpr int kHintToCode = 10;
constexpr int kHowToWidth = 320;

void saveToAlbum(const QImage& code) {
    Alert::show({"提示", devices().photoAlbum->save(code) ? "已存入手机相册" : "保存失败"});
}

}  // namespace

void TwoDimensionalCodeVC::viewDidLoad() {
    const QString wallet = isAlipay ? "支付宝" : "微信";
    addTitle(wallet + "支付", "交易记录");
    Box* amountRow = column({stretch(),
                             baselineRow({label("支付金额 ", scaled(17), kDarkGrey), label("￥", scaled(17), kGreen),
                                          label(amount.text(), scaled(30), kGreen)},
                                         0),
                             stretch()},
                            0);
    Label* hint =
        label("若已经支付成功，30秒后页面没有跳转，请点击“交易记录”查看交易信息。", scaled(12))->centred()->wrapped();
    hint->setFixedSize(scaled(150), scaled(70));
    Label* howTo = label("打开" + wallet + "扫描上方二维码完成支付\n长按二维码保存到相册", scaled(13), kGrey)
                       ->centred()
                       ->wrapped();
    howTo->setFixedSize(kHowToWidth, scaled(70));
    Box* codeRow =
        column({centred(hint), space(kHintToCode), centred(new QrCodeView(codeUrl, scaled(kCodeSide), saveToAlbum)),
                space(scaled(30)), centred(howTo), stretch()},
               0);
    setContent(column({space(kSectionGap), amountRow->filled(kWhite)->withHeight(scaled(90)), space(kSectionGap),
                       codeRow->filled(kWhite)->withHeight(scaled(326)), stretch()},
                      0));
}

void TwoDimensionalCodeVC::viewWillAppear() {
    BaseViewController::viewWillAppear();
    if (isAlipay) alipayReturn();
}

namespace {

// A query that outlives its screen, so that a paid order is announced even when the merchant has left the screen
// meanwhile; its completion holds it. An ended session takes the screen, if it is still there, back to the login.
class AlipayQuery : public ServerClient {
public:
    explicit AlipayQuery(TwoDimensionalCodeVC& screen) : screen_(&screen) {}
    void sessionEnded() override {
        if (screen_) screen_->sessionEnded();
    }

private:
    Weak<TwoDimensionalCodeVC> screen_;
};

}  // namespace

void TwoDimensionalCodeVC::alipayReturn() {
    const Dictionary params{{"userName", Util::get_username()}, {"externalId", externalid}, {"customerNo", customerNo}};
    const auto query = std::make_shared<AlipayQuery>(*this);
    TransportAF::doPost(*query, Call::Read, "ALiPayOrderQuery.action", params, {"data"},
                        [query](const RetrunVO& reply) {
                            const AliPayVO order = reply.record<AliPayVO>().value_or(AliPayVO());
                            if (!isSuccess(order.code)) return;
                            NotificationCenter::post(notices::kAliPay, {.cash_fee = order.amount,
                                                                        .externalId = order.externalId,
                                                                        .transaction_id = order.trade_no,
                                                                        .time_end = order.send_pay_date,
                                                                        .status = "交易成功",
                                                                        .result_code = "SUCCESS"});
                        });
}

void TwoDimensionalCodeVC::rightItemButton() {
    const auto openBills = [this](const UserVO& figures) {
        auto bills = std::make_unique<PayListViewController>();
        bills->Text = "￥" + Amount::fromText(figures.balance).text();
        push(std::move(bills));
    };
    request<UserVO>(
        Call::Read, "QueryBasicInfoNew.action", loginParams(),
        {.progress = "正在载入", .onSuccess = openBills, .onNetworkFailure = alerting("当前网络不好,请稍候再试")});
}

}  // namespace vantelo
