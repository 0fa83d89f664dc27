/*
 * Shows three fixed menu rows and, for an approved merchant, the card change bills below them.
 * Each appearance leads to showMenu, with the server's bills or with none, and the table's
 * callbacks then read the lists it stored. A tap either opens a form filled from the merchant's
 * details, or starts or resubmits a card change request. What the card row does depends on the
 * approval and on the bills loaded last.
 */
#include "app/account/ModifyAccountInfoVC.h"

#include "app/account/BindBankCardViewController.h"
#include "app/account/ChangeBankCardViewController.h"
#include "app/account/ModifyAccountInfoCell.h"
#include "app/account/ModifyCardInfoViewController.h"
#include "app/account/ModifyUserInfoViewController.h"
#include "app/shell/TextTools.h"
#include "app/shell/Unity.h"
#include "platform/ui/Sentence.h"
#include "platform/ui/TableView.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr QStringView kAuditingStatus = u"AUDITING";
constexpr QStringView kRejectedStatus = u"REJECT";

const auto tellNetworkFailure = ViewController::flashing("当前网络异常，请稍后重试", 1500ms);

// Splits the number into 6 leading characters, 8 hidden ones and the rest. With 18 characters the
// rest is 18 - 6 - 8 = 4; with fewer than 14 it would be negative and is held at 0.
QString withoutBirthDate(const QString& identityNumber) {
    constexpr int kStart = 6, kLength = 8;
    return masked(identityNumber, kStart, std::max<int>(0, identityNumber.size() - kStart - kLength), kLength);
}

}  // namespace

void ModifyAccountInfoVC::viewDidLoad() {
    addleftAndTitle("修改账户信息");
    table_ = new TableView;
    table_->sectionCount = [] { return kSections; };
    table_->rowCount = [this](int section) {
        return static_cast<int>(section == kMenus ? 3 : (*listed_)[section].size());
    };
    table_->rowHeight = [](IndexPath) { return TableView::kFitsCell; };
    // The header stands above the first section of bills.
    table_->headerHeight = [this](int section) {
        // With nothing under audit the header moves down to the rejected bills. With no bills at
        // all this yields kRejected too, and the emptiness test below then gives height 0.
        const int first = (*listed_)[kAuditing].empty() ? kRejected : kAuditing;
        return section == first && !(*listed_)[section].empty() ? TableView::kFitsCell : 0;
    };
    table_->header = [](int) { return row({caption("变更结算卡审核状态")})->padded(kMargin, 6); };
    table_->cell = [this](IndexPath index) { return makeRow(index); };
    // Only the first section under the header goes without a line on top.
    table_->lines = [this](int section) {
        // The line between two rows is drawn in both cases; only the top one depends on the
        // section. With one audited and two rejected bills, the rejected section gets a line on
        // top, which parts it from the audited bill.
        const Rule line{.left = kMargin};
        const bool isUnderAnother = section == kRejected && !(*listed_)[kAuditing].empty();
        return ListLines{.top = isUnderAnother ? std::optional(line) : std::nullopt, .between = line};
    };
    // A bill under audit falls through both tests, so a tap on it does nothing.
    table_->onSelect = [this](IndexPath index) {
        if (index.section == kMenus) return menuAction(index.row)();
        if (index.section == kRejected) resubmit((*listed_)[kRejected][index.row]);
    };
    // Its rows stay white while they are pressed.
    table_->highlights = [](IndexPath) { return false; };
    setContent(table_);
}

QWidget* ModifyAccountInfoVC::makeRow(IndexPath index) const {
    const C005BillVO* bill = index.section == kMenus ? nullptr : &(*listed_)[index.section][index.row];
    // The empty action that a rejected bill gets counts as set, and that is what makes bill() add
    // the chevron. Audited bills pass none and go without. For both kinds the real work is done in
    // onSelect.
    QWidget* line = !bill                        ? ModifyAccountInfoCell::menu(menuTitle(index.row), {})
                    : index.section == kAuditing ? ModifyAccountInfoCell::bill(bill->FULL_NAME, "审核中")
                                                 : ModifyAccountInfoCell::bill(bill->FULL_NAME, bill->REMARK, [] {});
    // The table takes the taps, and a row's own action only gives it the arrow.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return column({line}, 0)->filled(kWhite);
}

QString ModifyAccountInfoVC::menuTitle(int row) const {
    // The first title follows the same approval test as changeCard, so that the words match the
    // form that opens. The order must stay that of the actions in menuAction, as both are indexed
    // by the row.
    const QString titles[] = {isApproved() ? "变更结算卡信息" : "修改结算卡信息", "修改用户信息", "修改密码"};
    return titles[row];
}

Work ModifyAccountInfoVC::menuAction(int row) {
    const Work actions[] = {
        [this] { changeCard(); },
        [this] { changeIdentity(); },
        [this] { Unity::pushXibViewController("ModifyPwdViewController", *this); },
    };
    return actions[row];
}

// Loading at this point and not in viewDidLoad lets the list be renewed when the merchant returns
// from a form. A merchant who is not approved causes no request and sees the menus alone.
void ModifyAccountInfoVC::viewWillAppear() {
    isApproved() ? loadData() : showMenu({});
}

void ModifyAccountInfoVC::loadData() {
    const Handlers<RetrunVO> handlers{
        .progress = "正在查询",
        .onSuccess = [this](const RetrunVO& reply) { showMenu(reply.records<C005BillVO>("list")); },
        .onNetworkFailure = tellNetworkFailure,
    };
    TransportAF::doPostWithData(*this, Call::Read, "C005BillDetail.action", {{"ownerId", Util::get_username()}},
                                {"list"}, judgingEnvelope(Call::Read, handlers));
}

// Keeps the full reply in bills_ and sorts only two states into sections. Of three bills with the
// states AUDITING, REJECT and another one, two are listed, yet bills_ holds three, and changeCard
// and resubmit decide by that full list.
void ModifyAccountInfoVC::showMenu(const QList<C005BillVO>& bills) {
    bills_ = bills;
    std::array<QList<C005BillVO>, kSections> listed;
    for (const C005BillVO& bill : bills) {
        if (bill.BILL_STATUS == kAuditingStatus) listed[kAuditing].append(bill);
        if (bill.BILL_STATUS == kRejectedStatus) listed[kRejected].append(bill);
    }
    // The lists go in through reloadData and not by plain assignment, because the table's row
    // counts and cells are read from them.
    table_->reloadData(listed_, std::move(listed));
}

// Counts in the full reply, so bills that no section shows still matter to a comparison with its
// size.
qsizetype ModifyAccountInfoVC::countOf(QStringView status) const {
    return std::ranges::count_if(bills_, [&](const C005BillVO& bill) { return bill.BILL_STATUS == status; });
}

// The missing card is tested first, because both later ways change a card that exists. After that
// an approved merchant is led to a request, and any other straight to the form.
void ModifyAccountInfoVC::changeCard() {
    if (details.pan.isEmpty()) return BindBankCardViewController::prompt(*this);
    if (isApproved()) {
        // A bill of any state stands in the way of another.
        if (bills_.isEmpty()) chooseOwner();
        return;
    }
    auto form = std::make_unique<ModifyCardInfoViewController>();
    form->username = details.username;
    form->auditStatus = details.appAuditStatus;
    // The full number goes along, and the form does the masking itself, since it needs the number
    // again after the check.
    form->BankCardText = details.pan;
    form->branch = {.cityCode = details.cityCode, .name = details.bankInfo, .alliedBankCode = details.alliedBankCode};
    push(std::move(form));
}

void ModifyAccountInfoVC::changeIdentity() {
    if (details.pan.isEmpty()) return BindBankCardViewController::prompt(*this);
    auto form = std::make_unique<ModifyUserInfoViewController>();
    form->username = details.username;
    form->auditStatus = details.appAuditStatus;
    form->nameText = details.legalPerson;
    // Unlike the card number, the identity number is masked before it leaves, as the form only
    // displays it.
    form->IDCardText = withoutBirthDate(details.identityNo);
    push(std::move(form));
}

// The choice is the position in the list: 1 is the second entry, all merchants, and sends the
// user's name as owner. The first sends the customer number of the current merchant, and needs an
// agent number that is not null.
void ModifyAccountInfoVC::chooseOwner() {
    Alert::showActionSheet({}, {sentence("变更当前商户:%1", merchant.merchantName), "变更全部商户"}, *this,
                           [this](int choice) {
                               if (choice == 1) return startRequest(Util::get_username());
                               if (details.agentNo.isNull())
                                   return CustomAlertView::showMsg("未查询到代理商信息,无法变更结算卡");
                               startRequest(merchant.customerNo);
                           });
}

void ModifyAccountInfoVC::startRequest(const QString& ownerId) {
    // The owner is copied into the closure, because the reply arrives after this method has
    // returned and its reference parameter may be gone.
    const auto openForm = [this, ownerId](const C005LoadInfoVO& account) {
        auto form = std::make_unique<ChangeBankCardViewController>();
        form->ownerId = ownerId;
        form->account = account;
        push(std::move(form));
    };
    request<C005LoadInfoVO>(Call::Read, "C005LoadInfo.action", {{"ownerId", ownerId}},
                            {.progress = "正在查询", .onSuccess = openForm, .onNetworkFailure = tellNetworkFailure});
}

void ModifyAccountInfoVC::resubmit(const C005BillVO& bill) {
    if (countOf(kAuditingStatus) == 0 && countOf(kRejectedStatus) != bills_.size()) return;
    auto form = std::make_unique<ChangeBankCardViewController>();
    // The form is given the old bill here, where a new request gives it an owner and the loaded
    // account.
    form->rejectedBill = bill;
    push(std::move(form));
}

}  // namespace vantelo
