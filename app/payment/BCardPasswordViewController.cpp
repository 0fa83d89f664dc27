#include "app/payment/BCardPasswordViewController.h"

#include "app/payment/PinEntry.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<BCardPasswordViewController>("BCardPasswordViewController");

}  // namespace

void BCardPasswordViewController::viewDidLoad() {
    addleftAndTitle("输入密码");
    Box* heading =
        column({centred(badge("lock", kViolet, scaled(36))), label("请持卡人输入银行卡密码", kTitle)->centred()});
    setContent(entry_ = new PinEntry(heading->padded(0, scaled(12)), [this] { inquiryAmout(); }));
}

void BCardPasswordViewController::viewWillAppear() {
    entry_->clear();
}

void BCardPasswordViewController::inquiryAmout() {
    // Opened bare, the screen holds no card to ask about.
    if (!inquiry.card.family) {
        entry_->clear();
        return pop();
    }
    entry_->movePinTo(inquiry.card);
    // No way leads back here from the result, so the card's data need not stay.
    std::exchange(inquiry, {}).send(*this);
}

}  // namespace vantelo
