/*
 * Collects a bank branch, a card number and two photos, and sends them as one change. The card
 * number stands masked until didVerify puts the full one in its place. While an audit runs the
 * form is shown but locked.
 */
#include "app/account/ModifyCardInfoViewController.h"

#include "app/account/PhotoSlot.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void ModifyCardInfoViewController::viewDidLoad() {
    addleftAndTitle("修改结算卡信息");
    holderPhoto_ = new PhotoSlot(*this, "手持身份证", scaled(96));
    cardPhoto_ = new PhotoSlot(*this, "银行卡正面", scaled(96));
    const bool isLocked = auditStatus == u"AUDITING";
    setForm(card({makeBranchRow(*this, branch.name, isLocked), makeCardNumberRow()}),
            row({grow(holderPhoto_), grow(cardPhoto_)}), !isLocked);
    const QString hidden = masked(BankCardText, 6, 4, 5);
    // A locked form shows the mask as a placeholder, so the field itself stays empty. Otherwise
    // the mask is real text, which didVerify must replace, because submitting reads the field.
    isLocked ? cardNumber_->setPlaceholderText(hidden) : cardNumber_->setText(hidden);
}

void ModifyCardInfoViewController::didVerify() {
    cardNumber_->setText(BankCardText);
}

void ModifyCardInfoViewController::submitButtonAction() {
    // A number that the field refused is none, as the merchant is told.
    const std::optional<QString> cardNumber = cardNumber_->text();
    if (!cardNumber || cardNumber->isEmpty()) return CustomAlertView::showMsg("请收款卡号");
    if (!holderPhoto_->hasPhoto() || !cardPhoto_->hasPhoto()) return CustomAlertView::showMsg("照片不能为空");
    const std::optional<QStringList> photos = photoTexts(std::array{holderPhoto_, cardPhoto_});
    // No message is needed here: photoText has already reported the refusal.
    if (!photos) return;
    // Without a new pick the present branch is sent again. Name, bank code and city code come from
    // the same Branch, so they cannot be mixed from two.
    const Branch chosen = picked_.value_or(branch);
    sendChange("UpdateBankInfo.action", {{"username", Util::get_username()},
                                         {"pan", *cardNumber},
                                         {"identityNoImg1P", (*photos)[0]},
                                         {"bankNoImg1P", (*photos)[1]},
                                         {"bankInfo", chosen.name},
                                         {"alliedBankCode", chosen.alliedBankCode},
                                         {"cityCode", chosen.cityCode}});
}

}  // namespace vantelo
