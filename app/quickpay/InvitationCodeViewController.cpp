/*
 * Shows a one-field form whose length alone opens the way to the card screen. viewDidLoad ties the
 * button to the field, and submitAction hands the payment and the identity on.
 */
#include "app/quickpay/InvitationCodeViewController.h"

#include "app/quickpay/AddBankCardViewController.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kCodeLength = 10;
constexpr QColor kReady(5, 115, 202);
constexpr QColor kNotReady(200, 200, 200);
constexpr QColor kBlack(0, 0, 0);
// The form's frame, in points under the navigation bar and from the sides.
constexpr int kFormTop = 116;
constexpr int kFormSide = 50;
constexpr QSize kTitleSize(60, 40);
constexpr int kFieldType = 16;
constexpr int kTitleType = 18;
constexpr int kLineToButton = 39;
constexpr QSize kButtonSize(180, 40);

}  // namespace

void InvitationCodeViewController::viewDidLoad() {
    addleftAndTitle("邀请码");
    auto* codeText = new TextField("请输入快捷支付邀请码");
    codeText->setFont(ui::font(kFieldType));
    codeText->setFixedHeight(kTitleSize.height());
    codeText->setAccessibleName("邀请码:");
    Label* title = label("邀请码:", kTitleType);
    title->setFixedSize(kTitleSize);
    Button* submitButton =
        button("提  交", [this] { submitAction(); })->colored(kReady)->colored(ButtonColors{.off = kNotReady});
    submitButton->setFixedSize(kButtonSize);
    // onChange runs only once the text changes, so the button has to start disabled.
    submitButton->setEnabled(false);
    // Runs on each change, so an eleventh character disables the button again. A field without
    // text counts as length 0.
    codeText->onChange = [=] { submitButton->setEnabled(codeText->text().value_or(QString()).size() == kCodeLength); };
    // The return key only ends the typing; the button is the one way on.
    codeText->onReturn = [this] { endEditing(); };
    setBackground(kWhite);
    setContent(page(
        {
            space(kFormTop),
            row({title, grow(codeText)}, 0)->inset(kFormSide, kFormSide),
            rule({.left = kFormSide, .right = kFormSide, .color = kBlack, .thickness = 1}),
            space(kLineToButton),
            centred(submitButton),
        },
        0, 0));
}

void InvitationCodeViewController::submitAction() {
    auto screen = Unity::getXibViewController<AddBankCardViewController>("AddBankCardViewController");
    // Set before the push, because the next screen builds its labels and button from these when it
    // loads. Its customerNo and agentNo aren't set here.
    screen->payment = payment;
    screen->name = name;
    screen->idNum = idNum;
    push(std::move(screen));
}

}  // namespace vantelo
