/*
 * Shows one merchant's account and leads to the pages that change it. The lower part of the page
 * is built once, while facts_ is emptied and refilled by showDetails for each record. The first
 * display and a later change of merchant both run through changeCustomer, which clears the old
 * facts and starts a load. A refresh notice goes straight to load_data, so the facts on display
 * stay until the reply arrives.
 */
#include "app/account/AccountInfoVC.h"

#include "app/account/AccountInfoAccountBankCell.h"
#include "app/account/AccountInfoHeadCell.h"
#include "app/account/AccountNotices.h"
#include "app/account/AmountAndRateVC.h"
#include "app/account/BindBankCardViewController.h"
#include "app/account/ModifyAccountInfoVC.h"
#include "app/account/OtherVC.h"
#include "app/binding/ChangeUserViewController.h"
#include "app/shell/TextTools.h"

namespace vantelo {

using namespace ui;

namespace {

QString auditText(const QString& state) {
    static const Dictionary kTexts{
        {"AUDIT_REJECT", "审核拒绝"}, {"AUDITING", "审核中"}, {"TRUE", "审核开通"},
        {"INIT", "未提交"},           {"FALSE", "禁用"},      {"WAIT_AUDIT", "待审核"},
        {"WAIT_OPEN", "待开通"},
    };
    return kTexts.value(state);
}

// This page takes both ends from the whole value, so a value shorter than the two ends shows the characters where they
// meet twice.
QString maskedEnds(const QString& value, int head, int tail, int asterisks = -1) {
    // With head 3 and tail 4, "12345" becomes "123" + "2345", seven characters in which 2 and 3
    // appear twice. A value shorter than the tail, or one of at least seven characters, is passed
    // on as it is.
    const bool endsMeet = value.size() >= tail && value.size() < head + tail;
    return shownMasked(endsMeet ? value.left(head) + value.right(tail) : value, head, tail, asterisks);
}

}  // namespace

void AccountInfoVC::viewDidLoad() {
    addTitle("账户信息", "切换商户");
    facts_ = column({}, 0);
    const ListLines lines{.between = Rule{.left = kMargin, .right = kMargin}};
    setContent(page(
        {
            space(10),
            facts_,
            space(5 + 5),
            plainList({new AccountInfoPhoneCell("edit_note", "修改账户信息", {}, [this] { openChangeMenu(); }),
                       new AccountInfoPhoneCell("percent", "额度与费率", {},
                                                [this] { push(std::make_unique<AmountAndRateVC>()); }),
                       new AccountInfoPhoneCell("more_horiz", "其他", {}, [this] { openOther(); })},
                      lines),
            space(5 + 5),
            plainList(
                {textButton("退出登录", [this] { loginOutBtnClick(); })->colored(kRed)->sized(rowType(), scaled(44))},
                {}),
            space(5),
        },
        0, 0));
    // The first notice carries the newly chosen merchant; the second carries nothing and reloads
    // the one already held.
    NotificationCenter::observe(*this, notices::kChangeCustomer,
                                [this](const auto& chosen) { changeCustomer(chosen); });
    NotificationCenter::observe(*this, notices::kRefreshAccount, [this] { load_data(); });
    // This must come after facts_ has been created, since showDetails clears and refills that
    // column.
    changeCustomer(merchant);
}

void AccountInfoVC::changeCustomer(const MerchantChoice& chosen) {
    // The merchant is replaced first, because the head cell shows it and the request takes its
    // customer number. On the first call chosen refers to merchant itself.
    merchant = chosen;
    // Should the load fail, the last merchant's record must not pass for this one's.
    showDetails({});
    load_data();
}

// A network failure raises an alert and leaves details_ and the facts untouched; after a change of
// merchant that means the blank record.
void AccountInfoVC::load_data() {
    request<UserVO>(Call::Read, "QueryDetailInfoNew.action",
                    {{"username", Util::get_username()}, {"customerNo", merchant.customerNo}},
                    {
                        .progress = "正在载入",
                        .onSuccess = [this](const UserVO& details) { showDetails(details); },
                        .onNetworkFailure = alerting("网络异常，请稍后再试！"),
                    });
}

void AccountInfoVC::showDetails(const UserVO& details) {
    // Stored before the rows are made, because makeAuditRow reads the state from details_ rather
    // than from the parameter.
    details_ = details;
    const auto bindingWithout = [this](const QString& value) {
        // An empty value makes its row a way to the binding page. A present one yields an empty
        // Work, for which the cell draws no arrow and takes no focus.
        return value.isEmpty() ? Work([this] { push(BindBankCardViewController::make()); }) : Work();
    };
    facts_->clear();
    facts_->add(new AccountInfoHeadCell(merchant, details));
    facts_->add(space(5 + 5));
    facts_->add(plainList(
        {
            new AccountInfoPhoneCell("smartphone", "绑定手机", maskedEnds(details.username, 3, 4, 5)),
            new AccountInfoPhoneCell("credit_card", "收款账号", maskedEnds(details.pan, 4, 4),
                                     bindingWithout(details.pan)),
            new AccountInfoAccountBankCell(details.bankInfo, bindingWithout(details.bankInfo)),
            makeAuditRow(),
        },
        {.between = Rule{.left = kMargin, .right = kMargin}}));
}

QWidget* AccountInfoVC::makeAuditRow() {
    auto* cell = new AccountInfoPhoneCell("verified", "审核状态", auditText(details_.appAuditStatus));
    // The reason is read from details_ at the tap. The row is rebuilt whenever details_ is
    // replaced, so the sign and the message belong to one record.
    if (details_.appAuditStatus == u"AUDIT_REJECT")
        cell->addTips("拒绝原因", [this] { Alert::show({"拒绝原因", details_.appAuditMsg}); });
    return cell;
}

// Passes on the current reader and name and waits for no result; a new choice arrives through the
// notice observed in viewDidLoad.
void AccountInfoVC::rightItemButton() {
    auto choice = std::make_unique<ChangeUserViewController>();
    choice->posSn = merchant.posSn;
    choice->name = merchant.merchantName;
    push(std::move(choice));
}

// The menu gets the record as last shown, which is still blank if no load for this merchant has
// succeeded.
void AccountInfoVC::openChangeMenu() {
    auto menu = std::make_unique<ModifyAccountInfoVC>();
    menu->merchant = merchant;
    menu->details = details_;
    push(std::move(menu));
}

void AccountInfoVC::openOther() {
    auto other = std::make_unique<OtherVC>();
    other->posSn = merchant.posSn;
    push(std::move(other));
}

void AccountInfoVC::loginOutBtnClick() {
    Alert::show({"霁榕", "是否退出？", {"取消", "确定"}}, *this, [this](int button) {
        // Buttons count from 0 in the order listed, so 1 is the confirming one, and cancelling
        // does nothing.
        if (button == 1) popToRoot();
    });
}

}  // namespace vantelo
