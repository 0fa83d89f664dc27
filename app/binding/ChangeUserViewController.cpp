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
constexpr int kCheckMark = 22;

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
    list_ = new TableView;
    list_->rowCount = [this](int) { return static_cast<int>(rows_->size()); };
    list_->rowHeight = [height = scaled(60)](IndexPath) { return height; };
    list_->cell = [this](IndexPath index) { return makeRow((*rows_)[index.row]); };
    list_->lines = [](int) { return ListLines{.between = Rule{.left = kMargin}, .bottom = Rule{}}; };
    // A grey row takes no tap.
    list_->onSelect = [this](IndexPath index) {
        if (isActive((*rows_)[index.row])) choose((*rows_)[index.row]);
    };
    list_->highlights = [this](IndexPath index) { return isActive((*rows_)[index.row]); };
    Box* header =
        row({caption("商户/费率/封顶（元）"), stretch(), defaultButton_}, 0)->padded(kMargin, 0)->withHeight(41);
    // The list's one header stays in sight above the rows, as a plain list's does.
    setContent(column({header, grow(list_)}, 0));

    requestMerchants(
        {.progress = "正在载入", .onSuccess = [this](const RetrunVO& reply) { takeMerchants(merchantsOf(reply)); }});
}

void ChangeUserViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    readiness_.release();
}

void ChangeUserViewController::takeMerchants(QList<MerchantList> merchants) {
    if (payment) merchants.removeIf([](const MerchantList& row) { return !ReaderFamily::of(row.posSn); });
    choice_ = firstChoice(merchants);
    defaultButton_->setChecked(!payment && AccountInfo::defaultMerchant());
    showMerchants();
    list_->reloadData(rows_, std::move(merchants));
}

std::optional<MerchantChoice> ChangeUserViewController::firstChoice(const QList<MerchantList>& rows) const {
    if (!payment) return lastWith(rows, &MerchantList::merchantName, name);
    if (rows.isEmpty()) return std::nullopt;
    if (!ReaderFamily::of(posSn)) return choiceOf(rows.first());
    const MerchantChoice listed = lastWith(rows, &MerchantList::posSn, posSn).value_or(MerchantChoice());
    return MerchantChoice{name, posSn, customerNo, listed.fee, listed.upperLimit};
}

void ChangeUserViewController::showMerchants() {
    // Only a merchant with a reader can be the default.
    const bool hasReader = choice_ && !choice_->posSn.isEmpty();
    defaultButton_->setVisible(hasReader);
    if (!hasReader) defaultButton_->setChecked(false);
}

QWidget* ChangeUserViewController::makeRow(const MerchantList& merchant) const {
    const bool hasCap = !merchant.upperLimitFee.isEmpty();
    auto* title = new MarqueeLabel(merchant.merchantName, kBody, isActive(merchant) ? kInk : kGrey);
    // A name wider than its room scrolls within it.
    title->setFixedWidth(std::min(title->sizeHint().width(), screenSize().width() - scaled(170)));
    // The check mark's room is kept on every row, so that the names line up.
    QWidget* mark = isChosen(merchant) ? icon("check_circle", kCheckMark, kGreen) : new QWidget;
    mark->setFixedSize(kCheckMark, kCheckMark);
    Box* line = row({mark, title, stretch(), label(capText(merchant.upperLimitFee), kBody, hasCap ? kOrange : kGrey),
                     label("|", kBody, kGrey), label(percentText(merchant.fee), kBody, kOrange)},
                    8);
    return line->padded(kMargin, 0)->filled(isActive(merchant) ? kWhite : kInactiveRow);
}

void ChangeUserViewController::choose(const MerchantList& merchant) {
    // Only the rows that gain or lose the check mark are made again.
    std::vector<IndexPath> changed = chosenRows();
    choice_ = choiceOf(merchant);
    defaultButton_->setChecked(false);
    showMerchants();
    std::ranges::move(chosenRows(), std::back_inserter(changed));
    list_->reloadRows(changed);
}

bool ChangeUserViewController::isChosen(const MerchantList& merchant) const {
    return choice_ && choice_->merchantName == merchant.merchantName;
}

std::vector<IndexPath> ChangeUserViewController::chosenRows() const {
    std::vector<IndexPath> chosen;
    for (int index = 0; index < rows_->size(); ++index)
        if (isChosen((*rows_)[index])) chosen.push_back({0, index});
    return chosen;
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
