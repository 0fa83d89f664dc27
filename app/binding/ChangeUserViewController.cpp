#include "app/binding/ChangeUserViewController.h"

#include <ranges>

#include "app/binding/ReaderFamily.h"
#include "app/payment/CardRoad.h"
#include "app/shell/AccountInfo.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"
#include "platform/ui/MarqueeLabel.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr QColor kInactiveRow(236, 236, 236);
constexpr int kInactiveInset = 5;

MerchantChoice choiceOf(const MerchantList& row) {
    return {row.merchantName, row.posSn, row.customerNo, row.fee, row.upperLimitFee, row.mcc};
}

bool isActive(const MerchantList& row) {
    return row.merchantName == u"日用百货" || row.isSpecial() || ReaderFamily::of(row.posSn);
}

std::optional<MerchantChoice> lastWith(const QList<MerchantList>& rows, QString MerchantList::*field,
                                       const QString& value) {
    for (const MerchantList& row : rows | std::views::reverse)
        if (row.*field == value) return choiceOf(row);
    return std::nullopt;
}

}  // namespace

void ChangeUserViewController::viewDidLoad() {
    addTitle(payment ? "商户选择" : "商户列表", "确定");
    defaultButton_ = textButton("设置为默认商户", {})->sized(kCaption, 41);
    defaultButton_->withImage("check_box_outline_blank", "check_box")->setCheckable(true);
    defaultButton_->hide();
    list_ = column({});
    setContent(
        page({row({space(4), caption("商户/费率/封顶（元）"), stretch(), defaultButton_}, 0)->withHeight(41), list_}));

    requestMerchants(
        {.progress = "正在载入", .onSuccess = [this](const RetrunVO& reply) { takeMerchants(merchantsOf(reply)); }});
}

void ChangeUserViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    readiness_.release();
}

void ChangeUserViewController::takeMerchants(const QList<MerchantList>& merchants) {
    rows_ = merchants;
    if (payment) rows_.removeIf([](const MerchantList& row) { return !ReaderFamily::of(row.posSn); });
    choice_ = firstChoice();
    defaultButton_->setChecked(!payment && AccountInfo::defaultMerchant());
    showMerchants();
}

std::optional<MerchantChoice> ChangeUserViewController::firstChoice() const {
    if (!payment) return lastWith(rows_, &MerchantList::merchantName, name);
    if (rows_.isEmpty()) return std::nullopt;
    if (!ReaderFamily::of(posSn)) return choiceOf(rows_.first());
    const MerchantChoice listed = lastWith(rows_, &MerchantList::posSn, posSn).value_or(MerchantChoice());
    return MerchantChoice{name, posSn, customerNo, listed.fee, listed.upperLimit};
}

void ChangeUserViewController::showMerchants() {
    // Only a merchant with a reader can be the default.
    const bool hasReader = choice_ && !choice_->posSn.isEmpty();
    defaultButton_->setVisible(hasReader);
    if (!hasReader) defaultButton_->setChecked(false);

    std::vector<QWidget*> lines;
    for (const MerchantList& merchant : std::as_const(rows_)) lines.push_back(makeRow(merchant));
    list_->clear();
    list_->add(card(lines));
}

QWidget* ChangeUserViewController::makeRow(const MerchantList& merchant) {
    const bool isChosen = choice_ && choice_->merchantName == merchant.merchantName;
    // The current merchant is shown as such even where it could not be chosen.
    const bool looksActive = isChosen || isActive(merchant);
    const bool hasCap = !merchant.upperLimitFee.isEmpty();
    auto* title = new MarqueeLabel(merchant.merchantName, kBody, looksActive ? kInk : kGrey);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Box* line = row({icon(isChosen ? "check_circle" : "radio_button_unchecked", 22, isChosen ? kGreen : kLine),
                     grow(title), label(capText(merchant.upperLimitFee), kBody, hasCap ? kOrange : kGrey),
                     label("|", kBody, kLine), label(percentText(merchant.fee), kBody, kOrange)},
                    8);
    if (looksActive) {
        line->padded(kMargin, 0)->withHeight(scaled(60));
        if (!isActive(merchant)) return line;
        return new Tappable(line, [=, this] { choose(merchant); });
    }
    // Grey, and inset so that the white card still shows round it.
    line->padded(kMargin - kInactiveInset, 0)->withHeight(scaled(60) - 2 * kInactiveInset);
    return row({grow(line->filled(kInactiveRow, kRadius - kInactiveInset))})->padded(kInactiveInset, kInactiveInset);
}

void ChangeUserViewController::choose(const MerchantList& merchant) {
    choice_ = choiceOf(merchant);
    defaultButton_->setChecked(false);
    showMerchants();
}

void ChangeUserViewController::rightItemButton() {
    if (choice_) {
        if (choice_->posSn.isEmpty() || ReaderFamily::of(choice_->posSn))
            AccountInfo{*choice_, defaultButton_->isChecked()}.store();
        NotificationCenter::post(notices::kChangeCustomer, *choice_);
    }
    if (!payment) return pop();
    if (!choice_) return;
    payment->merchant = *choice_;
    openReader(*this, readiness_, *payment);
}

}  // namespace vantelo
