/*
 * Files a change of settlement card, either as a new request or as a resubmission. Whether
 * rejectedBill is set decides everything that differs: the number and branch shown at first, the
 * parameters and the action called. Photo and submission take turns on the screen, so the submit
 * button appears only once there is a photo. The branch pickers leave their choice in picked_,
 * which takes precedence over the present branch.
 */
#include "app/account/ChangeBankCardViewController.h"

#include "app/account/CameraViewController.h"
#include "app/account/PhotoSlot.h"
#include "app/account/PickerBankCodes.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void ChangeBankCardViewController::viewDidLoad() {
    addleftAndTitle("变更结算卡");
    constexpr int kPreviewSide = 200;
    photo_ = new PhotoSlot(*this, "身份证和银行卡", scaled(kPreviewSide));
    photo_->setFixedWidth(scaled(kPreviewSide));
    // A tap on the preview takes the photo again and replaces it.
    photo_->onTap = [this] { PhotoAction(); };
    photoArea_ = column({label("*拍照时请务必将身份证和银行卡正面放在一起拍照", scaled(kCaption), kRed)->wrapped(),
                         button("拍照", [this] { PhotoAction(); })});
    previewArea_ = column({centred(photo_), button("提交", [this] { subMitAction(); })});
    setContent(
        page({card({makeBranchRow(*this, presentBranch().name), makeCardNumberRow()}), photoArea_, previewArea_}));
}

void ChangeBankCardViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    // This runs again on every return from the camera or the pickers, so only an empty field is
    // filled; a number already typed in stays.
    if (cardNumber_->isEmpty())
        cardNumber_->setText(rejectedBill ? rejectedBill->BANK_ACCOUNT_NO : account.bankAccountNo);
    // The areas are swapped here and not in PhotoAction(), because closing the camera brings this
    // screen back into view.
    photoArea_->setVisible(!photo_->hasPhoto());
    previewArea_->setVisible(photo_->hasPhoto());
}

Branch ChangeBankCardViewController::presentBranch() const {
    if (const auto& bill = rejectedBill)
        return {bill->BANK_CODE, bill->CITY, bill->OPEN_BANK_NAME, bill->ALLIED_BANK_CODE};
    return {account.bankCode, account.city, account.openBankName, account.alliedBankCode};
}

void ChangeBankCardViewController::PhotoAction() {
    CameraViewController::present(*this, [this](const QImage& photo) { photo_->setPhoto(photo); });
}

Dictionary ChangeBankCardViewController::params(const QString& cardNumber, const QString& photo) const {
    // A picked branch replaces all four bank fields at once, so bank, city, name and allied code
    // cannot come from different branches.
    const Branch branch = picked_.value_or(presentBranch());
    Dictionary params{
        {"bankAccountNo", cardNumber}, {"file1", photo},
        {"bankCode", branch.bankCode}, {"city", branch.cityCode},
        {"openBankName", branch.name}, {"alliedBankCode", branch.alliedBankCode},
    };
    // A resubmission names the filed record by its four ids and sends neither the account's type
    // nor its name.
    if (rejectedBill) {
        params.insert({{"ownerId", rejectedBill->OWNER_ID},
                       {"id", rejectedBill->ID},
                       {"agentNo", rejectedBill->AGENT_NO},
                       {"processInstanceId", rejectedBill->PROCESS_INSTANCE_ID}});
    } else {
        // With a new branch the server gets the bank's name as the account's.
        params.insert(
            {{"ownerId", ownerId},
             {"settleAccountType", account.settleAccountType},
             {"bankAccountName", picked_ ? PickerBankCodes::nameOf(branch.bankCode) : account.bankAccountName}});
    }
    return params;
}

// Sends nothing unless both the number and the photo can be read. When the outcome stays unknown
// the request is not repeated, since the server may already have filed it; the merchant is pointed
// to the list of changes instead.
void ChangeBankCardViewController::subMitAction() {
    // The form checks nothing else, but a number that the field refused must not go as none.
    const std::optional<QString> cardNumber = cardNumber_->text();
    if (!cardNumber) return CustomAlertView::showMsg(cardNumber_->refusal());
    const std::optional<QString> photo = photo_->base64();
    if (!photo) return;
    const auto tellAndLeave = [this](const RetrunVO& result) {
        constexpr Duration kReadingTime = 2s;
        ProgressView::flash(result.msg, kReadingTime);
        // Leaving waits exactly as long as the message stays, so that it can be read.
        after(kReadingTime, [this] { pop(); });
    };
    // The list of changes, which the screen below reads as it comes into view, shows what the server filed.
    request<RetrunVO>(
        Call::Write, rejectedBill ? "C005RejectCommit.action" : "C00501Add.action", params(*cardNumber, *photo),
        {.progress = "正在提交",
         .onSuccess = tellAndLeave,
         .onUnknownOutcome = unknownOutcomeThen("网络连接超时,请在变更记录中查看是否已提交", [this] { pop(); })});
}

}  // namespace vantelo
