#include "app/account/ModifyAccountInfoVC.h"

#include "app/account/BindBankCardViewController.h"
#include "app/account/ChangeBankCardViewController.h"
#include "app/account/ModifyAccountInfoCell.h"
#include "app/account/ModifyCardInfoViewController.h"
#include "app/account/ModifyUserInfoViewController.h"
#include "app/shell/TextTools.h"
#include "app/shell/Unity.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr QStringView kAuditing = u"AUDITING";
constexpr QStringView kRejected = u"REJECT";

const auto tellNetworkFailure = ViewController::flashing("当前网络异常，请稍后重试", 1500ms);

QString withoutBirthDate(const QString& identityNumber) {
    constexpr int kStart = 6, kLength = 8;
    return masked(identityNumber, kStart, std::max<int>(0, identityNumber.size() - kStart - kLength), kLength);
}

}  // namespace

void ModifyAccountInfoVC::viewDidLoad() {
    addleftAndTitle("修改账户信息");
    sections_ = column({}, 0);
    setContent(page({sections_}, 0, 0));
}

void ModifyAccountInfoVC::viewWillAppear() {
    isApproved() ? loadData() : showMenu({});
}

void ModifyAccountInfoVC::loadData() {
    const Handlers<RetrunVO> handlers{
        .progress = "正在查询",
        .onSuccess = [this](const RetrunVO& reply) { showMenu(reply.records<C005BillVO>("list")); },
        .onNetworkFailure = tellNetworkFailure,
    };
    TransportAF::doPostWithData(*this, "C005BillDetail.action", {{"ownerId", Util::get_username()}}, {"list"},
                                judgingEnvelope(handlers));
}

void ModifyAccountInfoVC::showMenu(const QList<C005BillVO>& bills) {
    bills_ = bills;
    sections_->clear();
    const Rule line{.left = kMargin};
    sections_->add(plainList(
        {
            ModifyAccountInfoCell::menu(isApproved() ? "变更结算卡信息" : "修改结算卡信息", [this] { changeCard(); }),
            ModifyAccountInfoCell::menu("修改用户信息", [this] { changeIdentity(); }),
            ModifyAccountInfoCell::menu("修改密码",
                                        [this] { Unity::pushXibViewController("ModifyPwdViewController", *this); }),
        },
        {.between = line}));

    std::vector<QWidget*> auditing, rejected;
    for (const C005BillVO& bill : bills_) {
        if (bill.BILL_STATUS == kAuditing) auditing.push_back(ModifyAccountInfoCell::bill(bill.FULL_NAME, "审核中"));
        if (bill.BILL_STATUS == kRejected)
            rejected.push_back(
                ModifyAccountInfoCell::bill(bill.FULL_NAME, bill.REMARK, [this, bill] { resubmit(bill); }));
    }
    if (auditing.empty() && rejected.empty()) return;
    sections_->add(row({caption("变更结算卡审核状态")})->padded(kMargin, 6));
    // Only the first section under the header goes without a line on top.
    if (!auditing.empty()) sections_->add(plainList(auditing, {.between = line}));
    if (!rejected.empty())
        sections_->add(
            plainList(rejected, {.top = auditing.empty() ? std::nullopt : std::optional(line), .between = line}));
}

qsizetype ModifyAccountInfoVC::countOf(QStringView status) const {
    return std::ranges::count_if(bills_, [&](const C005BillVO& bill) { return bill.BILL_STATUS == status; });
}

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
    form->IDCardText = withoutBirthDate(details.identityNo);
    push(std::move(form));
}

void ModifyAccountInfoVC::chooseOwner() {
    Alert::showActionSheet({}, {"变更当前商户:" + merchant.merchantName, "变更全部商户"}, *this, [this](int choice) {
        if (choice == 1) return startRequest(Util::get_username());
        if (details.agentNo.isNull()) return CustomAlertView::showMsg("未查询到代理商信息,无法变更结算卡");
        startRequest(merchant.customerNo);
    });
}

void ModifyAccountInfoVC::startRequest(const QString& ownerId) {
    const auto openForm = [this, ownerId](const C005LoadInfoVO& account) {
        auto form = std::make_unique<ChangeBankCardViewController>();
        form->ownerId = ownerId;
        form->account = account;
        push(std::move(form));
    };
    request<C005LoadInfoVO>("C005LoadInfo.action", {{"ownerId", ownerId}},
                            {.progress = "正在查询", .onSuccess = openForm, .onNetworkFailure = tellNetworkFailure});
}

void ModifyAccountInfoVC::resubmit(const C005BillVO& bill) {
    if (countOf(kAuditing) == 0 && countOf(kRejected) != bills_.size()) return;
    auto form = std::make_unique<ChangeBankCardViewController>();
    form->rejectedBill = bill;
    push(std::move(form));
}

}  // namespace vantelo
