#include "app/quickpay/InvitationCodeViewController.h"

#include "app/quickpay/AddBankCardViewController.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kCodeLength = 10;
constexpr QColor kReady(5, 115, 202);

}  // namespace

void InvitationCodeViewController::viewDidLoad() {
    addleftAndTitle("邀请码");
    auto* codeText = new TextField("请输入快捷支付邀请码");
    Button* submitButton = button("提  交", [this] { submitAction(); })->colored(kReady);
    submitButton->setEnabled(false);
    codeText->onChange = [=] { submitButton->setEnabled(codeText->text().size() == kCodeLength); };
    codeText->onReturn = [this] { endEditing(); };
    setContent(page({card({formRow("邀请码:", codeText)}), space(kGap), submitButton}));
}

void InvitationCodeViewController::submitAction() {
    auto screen = Unity::getXibViewController<AddBankCardViewController>("AddBankCardViewController");
    screen->payment = payment;
    screen->name = name;
    screen->idNum = idNum;
    push(std::move(screen));
}

}  // namespace vantelo
