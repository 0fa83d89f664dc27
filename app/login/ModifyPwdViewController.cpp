/*
 * Shows three password fields, checks them locally and sends the change to the server; success
 * leads back to the root screen for a new login. The checks run in order, and the first one that
 * fails ends the attempt with its own alert and no request.
 */
#include "app/login/ModifyPwdViewController.h"

#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<ModifyPwdViewController>("ModifyPwdViewController");

constexpr int kShortestPassword = 6;

}  // namespace

void ModifyPwdViewController::viewDidLoad() {
    addleftAndTitle("修改密码");
    oldField_ = (new TextField("请输入原密码"))->secure();
    newField_ = (new TextField("至少6位"))->secure();
    repeatField_ = (new TextField("请再次输入新密码"))->secure();
    setContent(page({
        card({formRow("原密码", oldField_), formRow("新密码", newField_), formRow("确认密码", repeatField_)}),
        space(kGap),
        button("确认修改", [this] { submit(); }),
    }));
}

void ModifyPwdViewController::submit() {
    // A field's text can be absent as well as empty. The tests below rule that out for old and
    // chosen before either is dereferenced.
    const std::optional<QString> old = oldField_->text(), chosen = newField_->text(), repeated = repeatField_->text();
    if (!old || old->isEmpty()) return CustomAlertView::showMsg("请输入原密码");
    if (!chosen || chosen->size() < kShortestPassword) return CustomAlertView::showMsg("新密码不能少于6位");
    // This compares the optionals themselves: chosen holds a value by now, so an absent repeat
    // counts as different and needs no test of its own.
    if (chosen != repeated) return CustomAlertView::showMsg("两次输入的新密码不一致");

    const Dictionary params{{"username", Util::get_username()}, {"password", *old}, {"newPassword", *chosen}};
    // A write may have taken effect although no reply came, so that outcome has its own alert and
    // leaves this screen open.
    request<RetrunVO>(Call::Write, "ModifyPassword.action", params,
                      {
                          .progress = "正在修改",
                          .onSuccess =
                              [this](const auto&) {
                                  CustomAlertView::showMsg("密码修改成功，请重新登录");
                                  popToRoot();
                              },
                          // Only a login reads a password back.
                          .onUnknownOutcome = alerting("网络连接超时,密码可能已修改,请用新密码登录确认"),
                      });
}

}  // namespace vantelo
