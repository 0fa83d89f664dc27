#include "app/payment/BCardConsumePasswordViewController.h"

#include "app/payment/BCardConsumeEnterViewController.h"
#include "app/payment/CardRoad.h"
#include "app/payment/PaymentSummary.h"
#include "app/payment/PinEntry.h"
#include "app/shell/TextTools.h"
#include "app/shell/Unity.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<BCardConsumePasswordViewController>("BCardConsumePasswordViewController");

}  // namespace

void BCardConsumePasswordViewController::viewDidLoad() {
    addleftAndTitle("输入密码");
    Box* heading = makePaymentSummary(payment, rowType())->add(label(shownMasked(card.cardNumber, 4, 4), rowType()));
    entry_ = new PinEntry(
        heading, [this] { actionDoneWithButton(); }, KeyBardViewController::Grid::Shorter);
    setContent(entry_);
}

void BCardConsumePasswordViewController::viewWillAppear() {
    entry_->clear();
}

void BCardConsumePasswordViewController::backItemButton() {
    popTo<BCardConsumeEnterViewController>();
}

void BCardConsumePasswordViewController::actionDoneWithButton() {
    // No way leads back here from the signature, so the card's data go once it has them; until then each tap tries
    // again, and what stops it tells why.
    if (!card.family) return;
    if (entry_->movePinTo(card) && openSignature(*this, payment, card)) card = {};
}

}  // namespace vantelo
