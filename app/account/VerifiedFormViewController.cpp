/*
 * Holds a form back until its user is verified, then sends the change and returns to the account
 * page. setForm either locks the form for good or lays a VerificationOverlay over it, whose
 * success shows the photos, enables the form and calls didVerify. The derived class then sends its
 * change from submitButtonAction through sendChange, and the outcomes handled there end in
 * tellAndLeave.
 */
#include "app/account/VerifiedFormViewController.h"

#include <QGridLayout>

#include "app/account/AccountInfoVC.h"
#include "app/account/AccountNotices.h"
#include "app/account/PhotoSlot.h"
#include "app/account/VerificationOverlay.h"

namespace vantelo {

using namespace ui;

void VerifiedFormViewController::setForm(QWidget* fields, QWidget* photos, bool isAllowed) {
    submit_ = button(isAllowed ? "提交" : "当前用户状态不可进行修改", [this] { submitButtonAction(); });
    submit_->setEnabled(isAllowed);
    if (!isAllowed) submit_->colored(ButtonColors{.offTitle = kPaleGreen, .off = kWhite});
    form_ = page({fields, photos, space(kGap), submit_});
    // Disabled, not just covered, so that the keyboard cannot reach it either.
    form_->setEnabled(false);
    // The page itself may still be looked at, so the photos stay visible here, but each slot is
    // locked. No overlay is made, and so nothing on this path enables the form.
    if (!isAllowed) {
        for (QObject* child : photos->children())
            if (auto* slot = dynamic_cast<PhotoSlot*>(child)) slot->lock();
        return setContent(form_);
    }

    photos->hide();
    const auto unlock = [=, this] {
        photos->show();
        setFormReachable(true);
        didVerify();
    };
    // Both widgets share one grid cell, so they have the same size. The overlay is added last and
    // lies on top.
    auto* layers = new QGridLayout(this);
    layers->setContentsMargins({});
    layers->addWidget(form_, 0, 0);
    layers->addWidget(new VerificationOverlay({*this, username}, unlock), 0, 0);
}

void VerifiedFormViewController::setFormReachable(bool isReachable) {
    form_->setEnabled(isReachable);
    if (isReachable) submit_->setText("提交");
}

void VerifiedFormViewController::sendChange(const QString& action, const Dictionary& params) {
    // Success and refusal are told alike, in the server's own words.
    const auto tell = [this](const RetrunVO& result) { tellAndLeave(result.msg); };
    request<RetrunVO>(Call::Write, action, params,
                      {.progress = "正在修改", .onSuccess = tell, .onRefusal = tell, .onUnknownOutcome = [this] {
                           tellAndLeave(kAccountChangeUnknown);
                       }});
}

void VerifiedFormViewController::tellAndLeave(const QString& message) {
    constexpr Duration kReadingTime = 2s;
    ProgressView::flash(message, kReadingTime);
    // The page is left when the message has had its full time on the screen.
    after(kReadingTime, [this] { selfPopAndRefresh(); });
}

void VerifiedFormViewController::selfPopAndRefresh() {
    // Posted ahead of the pop, while this page is still the one shown.
    NotificationCenter::post(notices::kRefreshAccount);
    popTo<AccountInfoVC>();
}

}  // namespace vantelo
