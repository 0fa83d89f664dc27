/*
 * Turns one button into the right next screen. A tap fetches the merchants, and the first row with
 * a posSn decides: without one the way leads to binding, with one the readiness check chooses
 * between reading the card and connecting the reader. Both of those screens are told that they
 * serve a certification.
 */
#include "app/account/CertificationReadVC.h"

#include "app/account/CertificationSteps.h"
#include "app/binding/BindPosViewController.h"
#include "app/binding/LanyaViewController.h"
#include "app/payment/BCardEnterViewController.h"
#include "app/shell/Unity.h"

namespace vantelo {

void CertificationReadVC::viewDidLoad() {
    addleftAndTitle("请插卡或刷卡");
    setContent(certificationPage(CertificationStep::ReadCard, "刷卡认证", [this] { readCardBtnClick(); }));
}

void CertificationReadVC::viewWillDisappear() {
    hideProgress();
    readiness_.release();
}

void CertificationReadVC::readCardBtnClick() {
    constexpr Duration kReadingTime = 1500ms;
    requestMerchants({
        .progress = "",
        .onSuccess = [this](const RetrunVO& reply) { useFirstReader(merchantsOf(reply)); },
        .onRefusal = [=](const RetrunVO& refusal) { ui::ProgressView::flash(refusal.msg, kReadingTime); },
        .onNetworkFailure = flashing("网络异常，请稍后重试", kReadingTime),
    });
}

void CertificationReadVC::useFirstReader(const QList<MerchantList>& merchants) {
    // Rows with an empty posSn are passed over; of several filled ones the first in the reply's
    // order wins.
    const auto found = std::ranges::find_if(merchants, [](const MerchantList& row) { return !row.posSn.isEmpty(); });
    if (found == merchants.end()) return push(std::make_unique<BindPosViewController>());
    // The callback takes its own copy of posSn, because found points into a list that need not
    // outlive this call. Any outcome but Ready goes to connecting.
    readiness_.check(found->posSn, [this, posSn = found->posSn](ReaderReadiness::Outcome outcome) {
        outcome == ReaderReadiness::Outcome::Ready ? openCardRead(posSn) : openConnect(posSn);
    });
}

void CertificationReadVC::openCardRead(const QString& posSn) {
    auto read = std::make_unique<BCardEnterViewController>();
    read->posSn_please_card = posSn;
    read->isFromCertification = true;
    // The fields are filled in before this, as the pointer must not be used once it has been moved
    // from.
    push(std::move(read));
}

void CertificationReadVC::openConnect(const QString& posSn) {
    auto connect = Unity::getXibViewController<LanyaViewController>("LanyaViewController");
    connect->posSn_lanyaVC = posSn;
    connect->ada = true;
    connect->isFromCertification = true;
    push(std::move(connect));
}

}  // namespace vantelo
