#include "app/login/LoginViewController.h"

#include "app/shell/ServiceContacts.h"
#include "app/shell/Unity.h"
#include "app/shell/ValidateString.h"
#include "app/shell/mainViewController.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<LoginViewController>("LoginViewController");
constexpr char kConnectionFailed[] = "连接超时,请检测网络!";

// The identity that quick payment keeps must not pass from one user to the next.
void rememberUser(const QString& username) {
    UserSettings& settings = UserSettings::standard();
    if (settings.text("username") == username) return;
    settings.remove("realName");
    settings.remove("identityNo");
    settings.set("username", username);
}

}  // namespace

void LoginViewController::viewDidLoad() {
    setNavigationItem({.isHidden = true});
    usernameField_ = (new TextField("请输入手机号"))->digitsOnly()->limitedTo(11);
    passwordField_ = (new TextField("请输入登录密码"))->secure();
    // The last user's number is offered again after a restart, as within a run; the password never is.
    usernameField_->setText(UserSettings::standard().text("username"));
    usernameField_->onReturn = [this] { passwordField_->setFocus(); };
    passwordField_->onReturn = [this] { logIn(); };

    Box* brand =
        column({stretch(), centred(icon("logo", 72)), space(8), label("霁榕", kFigure, kWhite)->bold()->centred(),
                label("商户收款", kCaption, kOnBarSecondary)->centred(), stretch()},
               2);
    setContent(column(
        {
            brand->filled(kBar)->withHeight(screenSize().height() * 2 / 5),
            grow(page({
                space(kGap),
                card({formRow("手机号", usernameField_), formRow("密码", passwordField_)}),
                space(kGap),
                button("登录", [this] { logIn(); }),
                caption("客服电话 " + kServiceTelephone())->centred(),
            })),
            textButton("服务协议", [this] { Unity::pushXibViewController("ProtocalViewController", *this); })
                ->colored(kSecondary)
                ->sized(kCaption, 44),
        },
        0));
}

template <class Record>
Handlers<Record> LoginViewController::step(std::function<void(const Record&)> onSuccess) {
    const auto connectionFailed = alerting(kConnectionFailed);
    return {.progress = "正在登录", .onSuccess = std::move(onSuccess), .onNetworkFailure = connectionFailed};
}

void LoginViewController::sessionEnded() {
    hideProgress();
    CustomAlertView::showMsg(kConnectionFailed);
}

void LoginViewController::logIn() {
    // A remembered number that the field refused, as from a settings file edited by hand, is none.
    const std::optional<QString> username = usernameField_->text(), password = passwordField_->text();
    if (!username || !ValidateString::validateTextField(ValidateString::Kind::MobileNumber, *username))
        return CustomAlertView::showMsg("请输入正确的手机号");
    if (!password || password->isEmpty()) return CustomAlertView::showMsg("请输入登录密码");
    TransportAF::doPost(
        *this, Call::Read, "Consult.action", {}, {},
        judgingEnvelope(Call::Read, step<RetrunVO>([=, this](const auto&) { sendCredentials(*username, *password); })));
}

void LoginViewController::sendCredentials(const QString& username, const QString& password) {
    request(Call::Read, "LoginNew.action", {{"username", username}, {"password", password}},
            step<UserVO>([=, this](const UserVO& user) {
                Util::setLogin(username, user.customerNo, user.posSn);
                rememberUser(username);
                loadMerchants(username);
            }));
}

void LoginViewController::loadMerchants(const QString& username) {
    requestMerchants(step<RetrunVO>([=, this](const RetrunVO& reply) {
        passwordField_->setText({});
        // This screen lasts as long as the app. The number stays for the next login, but its history of edits goes,
        // as the password does, or every login would add to it.
        usernameField_->setText(username);
        push(std::make_unique<mainViewController>(merchantsOf(reply)));
    }));
}

}  // namespace vantelo
