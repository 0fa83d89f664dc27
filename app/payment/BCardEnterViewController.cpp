#include "app/payment/BCardEnterViewController.h"

#include "app/account/CertificationWriteVC.h"
#include "app/binding/LanyaViewController.h"
#include "app/payment/BCardPasswordViewController.h"
#include "app/payment/CardPrompt.h"
#include "app/payment/CardRoad.h"
#include "app/shell/Unity.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<BCardEnterViewController>("BCardEnterViewController");

}  // namespace

void BCardEnterViewController::viewDidLoad() {
    addleftAndTitle("请插卡或刷卡");
    setBackground(kWhite);
    setContent(column({new CardPrompt, stretch()}, 0));
    using enum CardRead::Purpose;
    read_ = CardRead::make(*this, {.posSn = posSn_please_card,
                                   .purpose = isFromCertification ? Certification : Inquiry,
                                   .onCard = [this](CardData card) { onCard(std::move(card)); },
                                   .onCancelled = [this] { isFromCertification && !abc ? pop() : popToHome(); }});
}

void BCardEnterViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    if (!read_) return;
    // On a library reader an inquiry has one read, and the screen is idle when it comes back.
    const bool readsOnce = !isFromCertification && ReaderFamily::of(posSn_please_card)->driver == ReaderFamily::Library;
    if (!std::exchange(hasRead_, true) || !readsOnce) read_->start();
}

void BCardEnterViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    readCardHub_.reset();
    if (read_) read_->stop();
}

void BCardEnterViewController::backItemButton() {
    if (read_) read_->abandon();
    if (!isFromCertification) return popToHome();
    auto* connect = find<LanyaViewController>();
    connect ? connect->pop() : pop();
}

void BCardEnterViewController::successed() {
    push(Unity::getXibViewController("BCardSignViewController"));
    toNextViewController();
}

void BCardEnterViewController::toNextViewController() {
    Unity::pushXibViewController("BCardPasswordViewController", *this);
}

void BCardEnterViewController::check_Card() {
    if (BCardEnterDelegate* listener = delegate.get()) listener->checkCard();
}

void BCardEnterViewController::creatReadCardHub() {
    readCardHub_ = showProgress("正在读卡....");
}

void BCardEnterViewController::onCard(CardData card) {
    if (isFromCertification) return openCertification(card);
    BalanceInquiry inquiry{posSn_please_card, customerNo, std::move(card)};
    if (inquiry.card.isFromLibrary()) {
        inquiry.send(*this);
        return;
    }
    auto pinEntry = std::make_unique<BCardPasswordViewController>();
    pinEntry->inquiry = std::move(inquiry);
    push(std::move(pinEntry));
}

void BCardEnterViewController::openCertification(const CardData& card) {
    if (card.awaitsIssuerAnswer()) answerChipCard(true);
    auto next = std::make_unique<CertificationWriteVC>();
    next->card = {card.cardNumber, card.family->kind};
    push(std::move(next));
}

}  // namespace vantelo
