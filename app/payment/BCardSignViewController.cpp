#include "app/payment/BCardSignViewController.h"

#include "app/payment/BCardInfoModel.h"
#include "app/payment/CardRoad.h"
#include "app/payment/ConsumeViewController.h"
#include "app/payment/MyView.h"
#include "app/payment/PaymentNotices.h"
#include "app/records/TevoStatusViewController.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<BCardSignViewController>("BCardSignViewController");

// In Base64 characters of the pad's PNG, on a screen 320 points wide: a name written plainly across the pad reaches it,
// a dot or a short stroke stays far below.
constexpr int kLeastSignatureSize = 4000;
constexpr int kButtonWidth = 120;
// What both buttons show until there is something to redraw or to submit.
constexpr QColor kLightGrey(170, 170, 170);

QString signText() {
    return QString::fromLatin1(BCardInfoModel::shareInterface().dSignImg.toBase64());
}

}  // namespace

BCardSignViewController::~BCardSignViewController() {
    BCardInfoModel::clear();
}

void BCardSignViewController::viewDidLoad() {
    addleftAndTitle("签名");
    vSignViw_ = new MyView;
    resetBtn_ = button("重签", [this] { actionAgainWithButton(); })->colored(Qt::black);
    subBtn_ = button("提交", [this] { acctionComplateWithButton(); });
    for (Button* action : {resetBtn_, subBtn_}) {
        action->setFixedWidth(kButtonWidth);
        action->colored(ButtonColors{.off = kLightGrey});
    }
    Label* tipLabel = label("请持卡人在上方空白处签写全名", scaled(13), kSecondary)->wrapped();
    setContent(column({grow(vSignViw_), row({space(4), grow(tipLabel), resetBtn_, subBtn_})})->padded(kGap, kGap));

    actionAgainWithButton();
    NotificationCenter::observe(*this, MyView::kSignNotification, [this](const MyView* pad) {
        if (pad == vSignViw_) signSure();
    });
}

void BCardSignViewController::signSure() {
    const QByteArray& png = BCardInfoModel::shareInterface().dSignImg = vSignViw_->png();
    resetBtn_->setEnabled(true);
    // The length of its Base64 text, which is made only once, for the server.
    const qsizetype base64Size = (png.size() + 2) / 3 * 4;
    if (base64Size >= kLeastSignatureSize * autoSizeScaleX()) subBtn_->setEnabled(true);
}

void BCardSignViewController::actionAgainWithButton() {
    vSignViw_->clear();
    BCardInfoModel::shareInterface().dSignImg.clear();
    resetBtn_->setEnabled(false);
    subBtn_->setEnabled(false);
}

void BCardSignViewController::acctionComplateWithButton() {
    paramesDic["sign"] = signText();
    // The screen stays under the rest of the payment, where it keeps nothing and cannot submit again.
    actionAgainWithButton();
    NotificationCenter::post(notices::kPostMdic, std::exchange(paramesDic, {}));

    auto status = std::make_unique<TevoStatusViewController>();
    status->awaitsIssuerAnswer = awaitsIssuerAnswer;
    push(std::move(status));
}

void BCardSignViewController::backItemButton() {
    if (ReaderFamily::of(paramesDic.value("posSn")) == &ReaderFamily::of(ReaderFamily::Library))
        releaseLibraryCard(awaitsIssuerAnswer);
    // Opened with no payment under it, the screen would otherwise have no way out.
    if (!popTo<ConsumeViewController>()) pop();
}

}  // namespace vantelo
