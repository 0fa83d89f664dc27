/*
 * Asks for the password and then for an SMS code in the same field, with stage_ deciding what a
 * tap on confirm does. An accepted password requests the code at once, and the code stage begins
 * when that request succeeds. Replies pass through whileShown, which ties them to this view and
 * ends the wait for the password check. The host hears of progress through pwdBlock and
 * transBlock, after which the view removes itself.
 */
#include "app/account/vertifyView.h"

#include "app/shell/SendCodeButton.h"

namespace vantelo {

using namespace ui;

// The host is kept by reference, so it must outlive this view.
vertifyView::vertifyView(ViewController& host, const QString& username)
    : failPush([&host] { host.failPush(); }),
      check_{host, username},
      messageLabel_(label("请输入登录密码", kTitle)),
      inputTextField_(new TextField("登录密码")),
      codeNumber_(new SendCodeButton({.waiting = " %1 秒"}, [this] { vertifyBtn(); })) {
    layOut(
        messageLabel_, inputTextField_, codeNumber_, [this] { removeFromSuperview(); }, [this] { confirmBtn(); });
    // A code that was sent opens the code stage, so asking for one must not be a way round the password.
    codeNumber_->setEnabled(false);
}

void vertifyView::confirmBtn() {
    // In CheckingPassword neither line applies, so a tap made while the password is under way does
    // nothing.
    if (stage_ == Stage::Password) return confirmPassword();
    if (stage_ == Stage::Code) confirmCode();
}

void vertifyView::confirmPassword() {
    const std::optional<QString> password = inputTextField_->text();
    if (!password || password->isEmpty()) return messageLabel_->setText("密码不可以为空");
    // No progress view keeps a second tap away here.
    stage_ = Stage::CheckingPassword;
    check_.checkPassword(*password, whileShown({
                                        .onSuccess = [this](const auto&) { didAcceptPassword(); },
                                        .onRefusal =
                                            [this](const RetrunVO& refusal) {
                                                // A refusal without a message is taken to mean that
                                                // the login has lapsed, and goes to failPush. One
                                                // with a message is a wrong password.
                                                refusal.msg.isEmpty() ? failPush()
                                                                      : CustomAlertView::showMsg("密码验证失败");
                                            },
                                        .onNetworkFailure = ViewController::alerting("验证失败"),
                                    }));
}

void vertifyView::didAcceptPassword() {
    tell("密码验证成功");
    if (pwdBlock) pwdBlock("yes");
    vertifyBtn();
}

void vertifyView::vertifyBtn() {
    const auto beginCodeStage = [this](const auto&) {
        constexpr char kPrompt[] = "请输入验证码";
        CustomAlertView::showMsg("验证码已发送");
        // Set on success alone. If sending the code fails after the password was accepted, stage_
        // is already back at Password, and the next confirm checks the password again.
        stage_ = Stage::Code;
        // Removes the password, or on a repeated request whatever was typed of the earlier code.
        inputTextField_->setText({});
        inputTextField_->setPlaceholderText(kPrompt);
        messageLabel_->setText(kPrompt);
    };
    codeNumber_->startCountdown();
    check_.sendCode(whileShown({
        .progress = "",
        .onSuccess = beginCodeStage,
        .onRefusal = [this](const RetrunVO& refusal) { messageLabel_->setText(refusal.msg); },
        .onNetworkFailure = [this] { messageLabel_->setText("验证码发送失败"); },
    }));
}

void vertifyView::confirmCode() {
    const std::optional<QString> code = inputTextField_->text();
    if (!code || code->isEmpty()) return messageLabel_->setText("验证码不可以为空");
    const auto pass = [this](const auto&) {
        tell("验证码验证成功，可以进行修改信息");
        // Called before the view is removed, while its members can still be used.
        if (transBlock) transBlock("yes");
        removeFromSuperview();
    };
    check_.checkCode(*code, whileShown({
                                .progress = "正在提交验证码",
                                .onSuccess = pass,
                                .onRefusal = [this](const RetrunVO& refusal) { messageLabel_->setText(refusal.msg); },
                                .onNetworkFailure = ViewController::alerting("提交失败"),
                            }));
}

void vertifyView::tell(const QString& message) {
    messageLabel_->setText(message);
    CustomAlertView::showMsg(message);
}

void vertifyView::removeFromSuperview() {
    // Ends the view's ownership of pending replies before the view itself is discarded.
    retire();
    discard(this);
}

Handlers<RetrunVO> vertifyView::whileShown(Handlers<RetrunVO> handlers) {
    // Takes any number of arguments, because success and refusal bring a reply and a network
    // failure brings none. The handler is called without a test, so callers have to set all three.
    const auto answered = [this](auto handler) {
        return guarded(*this, [this, handler](const auto&... reply) {
            // Comes before the handler, which may remove this view or move on to another stage.
            if (stage_ == Stage::CheckingPassword) stage_ = Stage::Password;
            handler(reply...);
        });
    };
    // Matched to the fields of Handlers by position, so the order matters.
    return {handlers.progress, answered(handlers.onSuccess), answered(handlers.onRefusal),
            answered(handlers.onNetworkFailure)};
}

}  // namespace vantelo
