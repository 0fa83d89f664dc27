/*
 * Collects a phone number and an amount, and hands them to the confirmation screen. Both fields
 * are filled anew at each appearance, which is also how a number picked from the contacts gets in.
 */
#include "app/quickpay/MobPhoneRechargeViewController.h"

#include "app/payment/MPPayConfirmViewController.h"
#include "app/shell/Unity.h"
#include "app/shell/ValidateString.h"
#include "platform/ui/ContactPicker.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr char kSampleNumber[] = "13800138000";

}  // namespace

void MobPhoneRechargeViewController::viewDidLoad() {
    addTitle("话费充值", "MobPhone-Contacts.png");
    tfMobileNumber_ = new TextField;
    // These hooks judge edits as they are made; actionRecharge checks the finished texts.
    tfMobileNumber_->shouldChange = ValidateString::validateMobileNumber;
    tfMoney_ = new TextField;
    tfMoney_->shouldChange = ValidateString::validateMoney;
    setContent(page({
        card({formRow("手机号码", tfMobileNumber_), formRow("充值金额", tfMoney_)}),
        space(kGap),
        button("立即充值", [this] { actionRecharge(); }),
    }));
}

void MobPhoneRechargeViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    // The exchange empties pickedNumber_, so a picked number serves one appearance and the next
    // shows the sample again. Whatever was typed before is overwritten.
    tfMobileNumber_->setText(std::exchange(pickedNumber_, std::nullopt).value_or(kSampleNumber));
    tfMoney_->setText("50");
}

void MobPhoneRechargeViewController::rightItemButton() {
    // Only stores the number: text set in the field now would be replaced in viewWillAppear.
    push(std::make_unique<ContactPicker>(guarded(*this, [this](const QString& number) { pickedNumber_ = number; })));
}

void MobPhoneRechargeViewController::actionRecharge() {
    // A contact's number that the field refused is none, and as wrong as one mistyped.
    const std::optional<QString> number = tfMobileNumber_->text(), money = tfMoney_->text();
    // Each value is tested for presence before it is dereferenced, so the order of these tests
    // matters.
    if (!number || !ValidateString::validateTextField(ValidateString::Kind::MobileNumber, *number) || !money ||
        !ValidateString::validateTextField(ValidateString::Kind::Money, *money))
        return CustomAlertView::showMsg("手机号或金额输入有误！");
    auto screen = Unity::getXibViewController<MPPayConfirmViewController>("MPPayConfirmViewController");
    screen->mobileNumber = *number;
    screen->numType = "北京移动";
    screen->rechargeMoney = screen->pendingMoney = *money + " 元";
    push(std::move(screen));
}

}  // namespace vantelo
