/*
 * Covers a form with a two-step check and runs onPassed_ once both steps have succeeded. One input
 * field and one confirm button serve both steps, and isPasswordAccepted_ decides which of them a
 * tap confirms. The password step ends in beginCodeStep, which turns the field into a code field
 * and reveals the button for requesting a code. A refusal or a network failure leaves the step as
 * it is, so the merchant can try again.
 */
#include "app/account/VerificationOverlay.h"

#include "app/shell/SendCodeButton.h"

namespace vantelo {

using namespace ui;

namespace {

// The shortest password and the shortest code that are sent: five characters are turned down on
// the spot, six go to the server.
constexpr int kShortestSecret = 6;
constexpr Duration kVerdictTime = 1s;
constexpr Duration kFailureTime = 1500ms;
constexpr QColor kTitleInk(0, 0, 0);

}  // namespace

VerificationOverlay::VerificationOverlay(IdentityCheck check, Work onPassed)
    : check_(std::move(check)),
      onPassed_(std::move(onPassed)),
      field_(new TextField("请输入您的登录密码")),
      codeButton_(new SendCodeButton({}, [this] { codeGet(); })) {
    layOut(
        label("提示", kTitle, kTitleInk), field_, codeButton_, [this] { check_.screen.pop(); },
        [this] { isPasswordAccepted_ ? confirmCode() : confirmPassword(); });
    // Hidden until the password is accepted, so that no code can be requested before then.
    codeButton_->hide();
}

void VerificationOverlay::confirmPassword() {
    const std::optional<QString> password = field_->text();
    if (!password || password->size() < kShortestSecret) return CustomAlertView::showMsg("请输入正确的登录密码");
    const auto failed = ViewController::flashing("密码验证失败", kVerdictTime);
    check_.checkPassword(*password, {
                                        .progress = "",
                                        .onSuccess = [this](const auto&) { beginCodeStep(); },
                                        .onRefusal = failed,
                                        .onNetworkFailure = failed,
                                    });
}

void VerificationOverlay::beginCodeStep() {
    ProgressView::flash("密码验证成功", kVerdictTime);
    isPasswordAccepted_ = true;
    // The field still holds the password, which would otherwise be taken for the code on the next
    // tap.
    field_->setText({});
    field_->digitsOnly()->setPlaceholderText("请输入验证码");
    codeButton_->show();
}

void VerificationOverlay::codeGet() {
    // Starts with the request, without waiting for its answer.
    codeButton_->startCountdown();
    check_.sendCode({
        .progress = "",
        .onRefusal = ViewController::flashing("获取验证码失败", kFailureTime),
        .onNetworkFailure = ViewController::flashing("当前网络异常，请稍后重试", kFailureTime),
    });
}

void VerificationOverlay::confirmCode() {
    const std::optional<QString> code = field_->text();
    if (!code || code->size() < kShortestSecret) return CustomAlertView::showMsg("请输入6位短信验证码");
    const auto pass = [this](const auto&) {
        ProgressView::flash("验证码验证成功", kVerdictTime);
        // The overlay is hidden, not deleted, so onPassed_ still exists when it is called next.
        hide();
        onPassed_();
    };
    check_.checkCode(*code, {
                                .progress = "",
                                .onSuccess = pass,
                                .onRefusal = ViewController::flashingMessage(kVerdictTime),
                                .onNetworkFailure = ViewController::flashing("验证码验证失败", kVerdictTime),
                            });
}

}  // namespace vantelo
