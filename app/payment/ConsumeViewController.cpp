/*
 * Takes the amount of a payment and starts it in the way that payType chooses. The keypad holds
 * the digits, showAmount() copies them to the label, and amount() parses them back from there, so
 * the label is what the checks see. viewDidLoad() builds the screen, while each appearance clears
 * the amount and asks for the place anew.
 */
#include "app/payment/ConsumeViewController.h"

#include "app/payment/KeyBardViewController.h"
#include "app/payment/ProductPanel.h"
#include "app/shell/Unity.h"
#include "app/shell/ValidateString.h"
#include "platform/core/UserSettings.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Location.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// The initialiser is here for its effect: it registers the screen under this name.
const bool kIsScene = Unity::addScene<ConsumeViewController>("ConsumeViewController");

// 10 fen, which is 0.10 yuan.
constexpr Amount kLeastAmount = Amount::fromFen(10);

}  // namespace

const ConsumeViewController::PayKind& ConsumeViewController::payKind() const {
    static constexpr PayKind kPayKinds[] = {
        {"微信支付", "确定", "微信商户"}, {"支付宝支付", "确定", "支付宝商户"}, {"百度支付", "确定", "百度商户"},
        {"京东支付", "确定", "京东商户"}, {"快捷支付", "确定", "快捷商户"},     {"刷卡支付", "请刷卡", ""},
    };
    // The enum's value is the row number, so the table must keep the enum's order and have a row
    // for each value.
    return kPayKinds[static_cast<int>(payType)];
}

void ConsumeViewController::viewDidLoad() {
    addTitle(payKind().title, "商品选择");
    keypad_ = new KeyBardViewController(KeyBardViewController::Mode::Amount, KeyBardViewController::Grid::Taller);
    // The callback ignores its argument and rereads the keypad, so typing and clearing go through
    // the same showAmount().
    keypad_->keyBoardValue = [this](const QString&) { showAmount(); };
    tfMoney_ = label({}, scaled(32))->bold()->rightAligned();
    Box* amountField = row({grow(tfMoney_)})->filled(kWhite, kRadius)->padded(kMargin, scaled(kMargin));
    Box* payButton = row({grow(button(payKind().buttonTitle, [this] { pay(); }))});
    setContent(column({grow(column({stretch(), amountField, stretch()})->inset(kGap, kGap)), keypad_,
                       grow(column({stretch(), payButton, stretch()})->inset(kGap, kGap))},
                      0));
    productsView_ = new ProductPanel(*this);

    if (payType == PayType::Quick) getPrincipalInfomation();
    if (payType == PayType::Card) prepareCardPayment();
}

void ConsumeViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    clearAmount();
    locate();
    // Relies on the wallets standing before Quick in the enum; a quick payment loads no wallet
    // merchant.
    if (payType < PayType::Quick) loadWalletMerchant();
}

void ConsumeViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    readiness_.release();
}

void ConsumeViewController::backItemButton() {
    announceServiceMerchant();
    pop();
}

void ConsumeViewController::rightItemButton() {
    productsView_->toggle();
}

Amount ConsumeViewController::amount() const {
    return ValidateString::validateAmont(tfMoney_->text());
}

void ConsumeViewController::showAmount() {
    tfMoney_->setText("¥ " + keypad_->text());
}

void ConsumeViewController::clearAmount() {
    keypad_->clearText();
    showAmount();
}

bool ConsumeViewController::checkAmount(const LimitTexts& texts) const {
    // The first refusal that applies is the one shown, so the order matters: an amount of zero is
    // also below the least amount, but is to be told as missing. With a balance of 800 and a
    // maximum of 500, 600 gets the maximum's text and 900 the balance's.
    const std::pair<bool, QString> refusals[] = {
        {amount() == Amount(), "请输入金额!"},
        {amount() < kLeastAmount, "金额太小无法支付，请重新输入!"},
        {amount() > Amount::fromText(balanceMount), texts.aboveBalance},
        {amount() > Amount::fromText(maxAmount),
         sentence(texts.aboveMaximum, maxAmount.isEmpty() ? QString("0") : maxAmount)},
    };
    for (const auto& [applies, text] : refusals) {
        if (!applies) continue;
        CustomAlertView::showMsg(text);
        return false;
    }
    return true;
}

void ConsumeViewController::locate() {
    Location& location = *devices().location;
    if (!location.isAllowed())
        Alert::show({"提示", "定位服务没有开启，请开启定位服务后重新交易"}, *this, [this](int) { pop(); });
    location.locate(*this, [this](const std::optional<Coordinate>& place) {
        // When no place is found, main_street_ keeps its former value.
        if (place) main_street_ = place->text();
    });
}

void ConsumeViewController::getPrincipalInfomation() {
    const auto keep = [](const UserVO& principal) {
        UserSettings::standard().set("realName", principal.legalPerson);
        UserSettings::standard().set("identityNo", principal.identityNo);
    };
    request<UserVO>(Call::Read, "QueryDetailInfoNew.action", loginParams(),
                    {.onSuccess = keep, .onNetworkFailure = alerting("网络异常，请稍后再试！")});
}

void ConsumeViewController::pay() {
    payType == PayType::Card ? actionCardPayWithButton() : actionUnCardPayWithButton();
}

}  // namespace vantelo
