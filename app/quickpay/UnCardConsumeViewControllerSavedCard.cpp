#include "app/payment/BCardInfoModel.h"
#include "app/payment/WriteCardInfomationVC.h"
#include "app/quickpay/BankCodeNames.h"
#include "app/quickpay/UnCardConfirmViewController.h"
#include "app/quickpay/UnCardConsumeViewController.h"
#include "platform/core/UserSettings.h"

namespace vantelo {
namespace {

constexpr char kNetworkText[] = "网络异常，请稍后再试！";

}  // namespace

void UnCardConsumeViewController::payWith(const NoCardConstanceVO& saved) {
    BCardInfoModel::shareInterface().tType = BCardInfoModel::kSavedQuickCard;
    cardChecks_.renew();
    CardToVerify card{.cardNumber = saved.pan, .noUsing20 = "epos"};
    request<RetrunVO>(Call::Read, "FindCardType.action", card.cardTypeParams(),
                      {
                          .progress = "",
                          .onSuccess = guarded(cardChecks_,
                                               [=, this](const RetrunVO& answer) mutable {
                                                   card.takeCardType(answer);
                                                   authenticationVerify(saved, card);
                                               }),
                          .onRefusal = guarded(cardChecks_,
                                               [this](const RetrunVO& refusal) {
                                                   alertIfInView(CardToVerify::cardTypeRefusalText(refusal.msg));
                                               }),
                          .onNetworkFailure = guarded(cardChecks_, alerting(kNetworkText)),
                      });
}

void UnCardConsumeViewController::authenticationVerify(const NoCardConstanceVO& saved, const CardToVerify& card) {
    std::optional<Dictionary> params = card.verificationParams();
    if (!params) return;
    params->insert("name", UserSettings::standard().text("realName"));
    params->insert("idCard", UserSettings::standard().text("identityNo"));
    const QString bankName = BankCodeNames::lookOf(saved.raw["bankInfo"]).name;
    request<RetrunVO>(Call::Read, "AuthenticationVerify.action", params,
                      {
                          .progress = "",
                          .onSuccess = guarded(
                              cardChecks_, [=, this](const auto&) { openConfirmation(saved, bankName, saved.name); }),
                          .onRefusal = guarded(cardChecks_, [=, this](const auto&) { openHolderForm(saved, card); }),
                          .onNetworkFailure = guarded(cardChecks_, alerting(kNetworkText)),
                      });
}

void UnCardConsumeViewController::openHolderForm(const NoCardConstanceVO& saved, const CardToVerify& card) {
    auto form = std::make_unique<WriteCardInfomationVC>();
    form->card = card;
    form->card.isCreditCards = true;
    form->isFromQuick = true;
    form->onVerified = guarded(*this, [=, this](const QString& holder) {
        openConfirmation(saved, card.bankName, holder.isEmpty() ? saved.name : holder);
    });
    push(std::move(form));
}

void UnCardConsumeViewController::openConfirmation(const NoCardConstanceVO& saved, const QString& bankName,
                                                   const QString& holderName) {
    auto screen = std::make_unique<UnCardConfirmViewController>();
    screen->payment = payment;
    screen->customerNo = currentCustomerNo_;
    screen->pan = saved.pan;
    screen->name = holderName;
    screen->bankName = bankName;
    screen->bankImage = saved.bankInfo;
    push(std::move(screen));
}

}  // namespace vantelo
