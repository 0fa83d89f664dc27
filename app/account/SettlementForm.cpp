#include "app/account/SettlementForm.h"

#include "app/account/ChooseBankViewController.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kLongestCardNumber = 19;
constexpr QColor kPicked(0, 0, 0);
constexpr QColor kPrompt(204, 204, 204);
// The branch's name wraps, as long as it is: more lines than the longest branch's name takes on the narrowest screen.
// A server's text beyond them ends in an ellipsis, so that the form stays on the screen whatever the server names.
constexpr int kBranchLines = 4;

}  // namespace

void SettlementForm::setBranch(const Branch& branch) {
    picked_ = branch;
    branchLabel_->colored(kPicked)->setText(branch.name);
}

QWidget* SettlementForm::makeBranchRow(Screen& screen, const QString& presentBranch, bool isLocked) {
    const bool isKnown = !presentBranch.isEmpty();
    const QColor color = !isKnown ? kPrompt : isLocked ? kGrey : kPicked;
    branchLabel_ = label(isKnown ? presentBranch : "请选择开户行", rowType(), color);
    branchLabel_->setIndent(2);
    if (isLocked) return formRow("开户银行", branchLabel_->wrapped(kBranchLines));
    return new Tappable(formRow("开户银行", branchLabel_->wrapped(kBranchLines), icon("chevron_right", 20, kGrey)),
                        [&screen] { screen.push(std::make_unique<ChooseBankViewController>()); });
}

QWidget* SettlementForm::makeCardNumberRow() {
    cardNumber_ = (new TextField("请输入结算卡卡号"))->digitsOnly()->limitedTo(kLongestCardNumber);
    cardNumber_->setFont(font(rowType()));
    return formRow("银行卡号", cardNumber_);
}

}  // namespace vantelo
