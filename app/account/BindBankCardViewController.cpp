/*
 * Collects a merchant's name, identity number, card, branch and four photos and sends them in one
 * request to bind the card. While the page is in view it also looks for the current place, which a
 * submission needs. submitButtonAction sends nothing until complaint finds no fault with the form.
 * The reply then goes to didBind or wasRefused, or, if the outcome is unknown, the page posts
 * refresh notices and closes.
 */
#include "app/account/BindBankCardViewController.h"

#include "app/account/AccountNotices.h"
#include "app/account/BindViewController.h"
#include "app/account/CertificationVC.h"
#include "app/account/PhotoSlot.h"
#include "app/shell/Notices.h"
#include "app/shell/PlaceSearch.h"
#include "app/shell/TextTools.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// The second registration runs only if the first returns true.
const bool kAreScenes = Unity::addScene<BindBankCardViewController>("BindBankCardViewController") &&
                        Unity::addScene<BindViewController>("BindViewController");

constexpr int kIdentityNumberLength = 18;

// The submit button stands further from the photos on the two larger displays than the theme's gap.
int submitTop() {
    // The caller takes kGap off this again, so a display that falls through to kGap gets an extra
    // space of 0.
    if (isScreen(kScreen375x667)) return 23;
    if (isScreen(kScreen414x736)) return 30;
    return kGap;
}

// The order is binding: an entry's index is also the photo's place in photos_, its position on the
// page and the way to its request key.
constexpr struct {
    const char* wanted;
    const char* key;
} kPhotos[] = {
    {"身份证正面", "identityNoImg1"},
    {"身份证反面", "identityNoImg2"},
    {"手持身份证", "identityNoImg1P"},
    {"银行卡正面", "bankNoImg1P"},
};

}  // namespace

// The smallest display gets a scene of its own, handed out under the same type, so callers need
// not tell the two apart.
std::unique_ptr<BindBankCardViewController> BindBankCardViewController::make() {
    return Unity::getXibViewController<BindBankCardViewController>(
        isScreen(kScreen320x480) ? "BindViewController" : "BindBankCardViewController");
}

void BindBankCardViewController::prompt(Screen& from) {
    // The handler keeps a reference to the screen, which therefore has to live until the alert is
    // answered.
    Alert::show({"提示", "您还没有绑定银行卡,现在是否绑定?", {"以后再说", "现在绑定"}}, from, [&from](int button) {
        if (button == 1) from.push(make());
    });
}

void BindBankCardViewController::viewDidLoad() {
    addleftAndTitle("账户绑定");
    name_ = new TextField("请输入真实姓名");
    identityNumber_ = (new TextField("请输入18位身份证号"))->limitedTo(kIdentityNumberLength);
    for (TextField* field : {name_, identityNumber_}) field->setFont(ui::font(rowType()));
    for (std::size_t slot = 0; slot < photos_.size(); ++slot)
        photos_[slot] = new PhotoSlot(*this, kPhotos[slot].wanted, photoHeight(), photoSheetTitle());
    setContent(page({
        card({formRow("真实姓名", name_), formRow("身份证号", identityNumber_), makeCardNumberRow(),
              makeBranchRow(*this)}),
        row({grow(photos_[0]), grow(photos_[1])}),
        row({grow(photos_[2]), grow(photos_[3])}),
        space(submitTop() - kGap),
        button("提交", [this] { submitButtonAction(); }),
    }));
}

void BindBankCardViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    locating_.renew();
    searchForPlace(locating_, [this](const Address& place) {
        // Both fields are overwritten with each place reported, so a submission uses the latest
        // one.
        city_ = place.city;
        address_ = orEmpty(place.streetName + place.streetNumber);
        // True once there is an address or the page has left the view; false while it is in view
        // and still without one.
        return !address_.isEmpty() || !isInView();
    });
}

void BindBankCardViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    hideProgress();
}

// Returns the first complaint in a fixed order, or a null text if there is none. The identity
// number's length is tested last, so one of 17 characters is reported only after the card, photos,
// branch and place are in order.
QString BindBankCardViewController::complaint() const {
    constexpr char kNoIdentity[] = "请输入真实身份信息";
    if (name_->isEmpty() || identityNumber_->isEmpty()) return kNoIdentity;
    if (cardNumber_->isEmpty()) return "请输入银行卡号";
    if (!std::ranges::all_of(photos_, &PhotoSlot::hasPhoto)) return "请上传真实照片信息";
    if (!picked_ || picked_->name.isEmpty()) return "请选择开户行";
    if (city_.isEmpty()) return "为获取到地理位置,请稍后提交";
    if (identityNumber_->text()->size() != kIdentityNumberLength) return kNoIdentity;
    return {};
}

void BindBankCardViewController::submitButtonAction() {
    // The test is for null and not for empty, matching the null text that complaint ends with.
    if (const QString message = complaint(); !message.isNull()) return CustomAlertView::showMsg(message);
    // Without the texts of the photos nothing is sent, and the form stays as it is.
    const std::optional<QStringList> photos = photoTexts(photos_);
    if (!photos) return;
    // The city sent is the code of the chosen branch's city. The located city_ merely has to be
    // known before submitting; the place itself goes out as receiveaddress.
    Dictionary params{
        {"username", Util::get_username()}, {"realName", *name_->text()}, {"identityNo", *identityNumber_->text()},
        {"pan", *cardNumber_->text()},      {"bankInfo", picked_->name},  {"alliedBankCode", picked_->alliedBankCode},
        {"city", picked_->cityCode},        {"receiveaddress", address_},
    };
    // Slot 2, for instance, is the photo of the holder with the identity card and goes out as
    // identityNoImg1P.
    for (std::size_t slot = 0; slot < photos_.size(); ++slot) params[kPhotos[slot].key] = (*photos)[slot];
    request<RetrunVO>(Call::Write, "NewAddCustomerDetail.action", params,
                      {
                          .progress = "正在绑定",
                          .onSuccess = [this](const RetrunVO& result) { didBind(result); },
                          .onRefusal = [this](const RetrunVO& result) { wasRefused(result); },
                          // The account page, which the merchant goes back to, reads what the server holds.
                          .onUnknownOutcome = unknownOutcomeThen(kAccountChangeUnknown,
                                                                 [this] {
                                                                     // AccountInfoVC answers this by loading its record
                                                                     // again, so a binding that did go through shows up
                                                                     // there.
                                                                     NotificationCenter::post(notices::kRefreshAccount);
                                                                     NotificationCenter::post(notices::kQueryBasicInfo);
                                                                     pop();
                                                                 }),
                      });
}

void BindBankCardViewController::didBind(const RetrunVO& result) {
    // Posted before the check on the view, because the card is bound even if the merchant has left
    // the page meanwhile. The alerts and the navigation are for a page still in view.
    NotificationCenter::post(notices::kQueryBasicInfo);
    if (!isInView()) return;
    // When the binding was started from a payment, the merchant sees the server's message and goes
    // back one page, after kBindingCardState has been posted. Otherwise certification is offered,
    // and declining leads home.
    if (isFromConsume) {
        Alert::show({{}, result.msg}, *this, [this](int) {
            NotificationCenter::post(notices::kBindingCardState);
            pop();
        });
    } else {
        Alert::show({{}, "您尚未银行卡实名认证，为了更好的体验是否去试试？", {"稍后再去", "现在就去"}}, *this,
                    [this](int button) { button == 1 ? push(std::make_unique<CertificationVC>()) : popToHome(); });
    }
}

void BindBankCardViewController::wasRefused(const RetrunVO& result) {
    // Unlike after a success, a page out of view posts nothing here; one in view posts its notice
    // once the alert is answered and then goes home, giving up the form.
    if (!isInView()) return;
    Alert::show({"提示", result.msg}, *this, [this](int) {
        NotificationCenter::post(notices::kQueryBasicInfo);
        popToHome();
    });
}

}  // namespace vantelo
