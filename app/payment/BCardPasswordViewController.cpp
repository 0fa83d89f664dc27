#include "app/payment/BCardPasswordViewController.h"

#include "app/payment/PinEntry.h"
#include "app/shell/Unity.h"

namespace vantelo {

namespace {

const bool kIsScene = Unity::addScene<BCardPasswordViewController>("BCardPasswordViewController");

}  // namespace

void BCardPasswordViewController::viewDidLoad() {
    addleftAndTitle("输入密码");
    setContent(entry_ = new PinEntry(nullptr, [this] { inquiryAmout(); }));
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
    // No way leads back here from the result, so the card's data go once they are sent; until then each tap tries
    // again, and what stops it tells why.
    if (entry_->movePinTo(inquiry.card) && inquiry.send(*this)) inquiry = {};
}

}  // namespace vantelo
