/*
 * Fetches the branches of one bank in one city on each appearance and lists their names. A pick is
 * handed straight to the form below the pickers, which are then removed together. A refusal or a
 * network failure shows its reason for two seconds and goes back to the bank picker, where another
 * choice can be made.
 */
#include "app/account/ChooseBranchViewController.h"

#include "app/account/ChooseBankViewController.h"
#include "app/account/PickerBankCodes.h"
#include "app/account/SettlementForm.h"
#include "app/shell/Unity.h"

namespace vantelo {
namespace {

constexpr char kQueryFailed[] = "网络连接失败,请重新查询";
constexpr Duration kReadingTime = 2s;

// Not the lowest of its class: a login that was pushed on top leaves the screens of the session before on the stack.
template <class Class>
Class* nearest(const ui::Screen& from) {
    // Starts below the given screen and returns null when the stack runs out; both callers then do
    // nothing.
    for (ui::Screen* screen = from.screenBelow(); screen; screen = screen->screenBelow())
        if (auto* found = dynamic_cast<Class*>(screen)) return found;
    return nullptr;
}

}  // namespace

void ChooseBranchViewController::viewDidLoad() {
    setUp("选择分行", "请选择收款网点");
}

void ChooseBranchViewController::viewWillAppear() {
    PickerViewController::viewWillAppear();
    loadData();
}

void ChooseBranchViewController::loadData() {
    // Code 1 is reported as an area without branches of this bank, any other refusal as a failed
    // query.
    const Handlers<RetrunVO> handlers{
        .progress = "正在查询",
        .onSuccess = [this](const RetrunVO& reply) { showBranches(reply.records<FindBank>("list")); },
        .onRefusal =
            [this](const RetrunVO& reply) { giveUp(reply.code == u"1" ? "当前地区没有所选银行网点" : kQueryFailed); },
        .onNetworkFailure = [this] { giveUp(kQueryFailed); },
    };
    TransportAF::doPostWithData(*this, Call::Read, "FindBankInfo.action",
                                {{"bankCode", PickerBankCodes::codeOf(bank)}, {"cityCode", code}}, {"list"},
                                judgingEnvelope(Call::Read, handlers));
}

void ChooseBranchViewController::failPush() {
    Unity::pushXibViewController("LoginViewController", *this);
}

void ChooseBranchViewController::showBranches(const QList<FindBank>& branches) {
    // Kept in the same order as the names, so that a tapped row finds its branch.
    branches_ = branches;
    QStringList names;
    for (const FindBank& branch : branches_) names.append(branch.NAME);
    showNames(names);
}

void ChooseBranchViewController::giveUp(const QString& reason) {
    ui::ProgressView::flash(reason, kReadingTime);
    after(kReadingTime, [this] { PopToBank(); });
}

void ChooseBranchViewController::PopToBank() {
    if (auto* banks = nearest<ChooseBankViewController>(*this)) banks->popAbove();
}

void ChooseBranchViewController::didPick(int row) {
    auto* form = nearest<SettlementForm>(*this);
    if (!form) return;
    // The form must have its branch before the pop, which takes this picker and its branches_ off
    // the stack.
    form->setBranch({PickerBankCodes::codeOf(bank), code, branches_[row].NAME, branches_[row].ALLIED_BANK_CODE});
    // The form type is no screen itself, so the cast crosses over to the screen side of the same
    // object.
    dynamic_cast<Screen&>(*form).popAbove();
}

}  // namespace vantelo
