/*
 * Shows name and identity number as fixed text and takes new photos of both sides of the card. The
 * form is open to change only in the state AUDIT_REJECT, which is tested when it is built and
 * again on a host's verdict.
 */
#include "app/account/ModifyUserInfoViewController.h"

#include "app/account/PhotoSlot.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void ModifyUserInfoViewController::viewDidLoad() {
    addleftAndTitle("修改用户信息");
    front_ = new PhotoSlot(*this, "身份证正面", scaled(96));
    back_ = new PhotoSlot(*this, "身份证反面", scaled(96));
    setForm(card({formRow("真实姓名", label(nameText, rowType(), kGrey)),
                  formRow("身份证号", label(shownMasked(IDCardText, 6, 4, 5), rowType(), kGrey))}),
            row({grow(front_), grow(back_)}), isChangeAllowed());
}

void ModifyUserInfoViewController::InteractionEnabled(const QString& verdict) {
    // Any verdict other than exactly "yes" puts the form out of reach again, even after an earlier
    // "yes".
    setFormReachable(isChangeAllowed() && verdict == u"yes");
}

void ModifyUserInfoViewController::submitButtonAction() {
    if (!front_->hasPhoto() || !back_->hasPhoto()) return CustomAlertView::showMsg("照片不能为空");
    const std::optional<QStringList> photos = photoTexts(std::array{front_, back_});
    // photoText has told the merchant already, so this leaves without a message.
    if (!photos) return;
    sendChange(
        "UpdateIdentityInfo.action",
        {{"username", Util::get_username()}, {"identityNoImg1", (*photos)[0]}, {"identityNoImg2", (*photos)[1]}});
}

}  // namespace vantelo
