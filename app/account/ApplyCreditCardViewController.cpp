#include "app/account/ApplyCreditCardViewController.h"

#include <QDesktopServices>

#include "app/shell/QRImageExtension.h"
#include "platform/core/Configuration.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const auto kApplicationPage = addressSetting("contact/creditCardAddress");

constexpr int kCodeSide = 150;

}  // namespace

void ApplyCreditCardViewController::viewDidLoad() {
    addleftAndTitle("申请大额信用卡");
    setBackground(kWhite);
    auto* code = new QLabel;
    code->setPixmap(QPixmap::fromImage(createQRCodeWithSize(kCodeSide, kApplicationPage().toEncoded())));
    Button* browse = button("无 法 扫 描 ? 试 试 点 击 这 里", [] { QDesktopServices::openUrl(kApplicationPage()); });
    setContent(column({stretch(), caption("请扫描二维码")->centred(), centred(code), stretch(), browse, stretch()})
                   ->padded(2 * kGap, 0));
}

}  // namespace vantelo
