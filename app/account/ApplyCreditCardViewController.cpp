/*
 * Shows a QR code for the card application and, for those who cannot scan it, a button that opens
 * the same address in the browser. Both take the address from kApplicationPage, the code when the
 * page is built and the button at the tap.
 */
#include "app/account/ApplyCreditCardViewController.h"

#include <QDesktopServices>

#include "app/shell/QRImageExtension.h"
#include "platform/core/Configuration.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const auto kApplicationPage = addressSetting("contact/creditCardAddress");

// Measured from the top of the content, which starts 10 points under the bar.
constexpr int kTop = 10;
constexpr QSize kPromptSize(150, 30);
constexpr int kCodeSide = 150;
constexpr QSize kButtonSize(255, 37);
constexpr int kButtonRadius = 2;
constexpr int kButtonType = 17;

}  // namespace

void ApplyCreditCardViewController::viewDidLoad() {
    addleftAndTitle("申请大额信用卡");
    setBackground(kWhite);
    Label* prompt = label("请扫描二维码", 12, kSecondary)->centred();
    prompt->setFixedSize(kPromptSize);
    auto* code = new QLabel;
    code->setFixedSize(kCodeSide, kCodeSide);
    code->setPixmap(QPixmap::fromImage(createQRCodeWithSize(kCodeSide, kApplicationPage().toEncoded())));
    Button* browse = button("无 法 扫 描 ? 试 试 点 击 这 里", [] { QDesktopServices::openUrl(kApplicationPage()); })
                         ->sized(kButtonType, kButtonSize.height())
                         ->rounded(kButtonRadius);
    browse->setFixedWidth(kButtonSize.width());
    // On a screen 320 wide the button starts at 160 - 127 = 33 and ends at 288, leaving 32 on the
    // right.
    const int buttonLeft = screenSize().width() / 2 - 127;
    // The column adds no gaps of its own, so the spaces set the positions: the prompt starts at
    // 60, the code at 110 and the button at 360.
    setContent(column(
        {
            space(kTop + 50),
            centred(prompt),
            space(100 - 50 - kPromptSize.height()),
            centred(code),
            space(350 - 100 - kCodeSide),
            row({space(buttonLeft), browse, stretch()}, 0),
            stretch(),
        },
        0));
}

}  // namespace vantelo
