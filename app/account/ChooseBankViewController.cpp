/*
 * Lists the banks by name and passes the tapped name to the province picker. Only the name travels
 * along the chain; the branch picker turns it into a code.
 */
#include "app/account/ChooseBankViewController.h"

#include "app/account/ChooseProvinceViewController.h"
#include "app/account/PickerBankCodes.h"

namespace vantelo {

void ChooseBankViewController::viewDidLoad() {
    setUp("收款银行", "请选择收款银行");
    QStringList banks;
    for (const auto& bank : PickerBankCodes::all()) banks.append(bank.name);
    showNames(banks);
}

void ChooseBankViewController::didPick(int row) {
    auto next = std::make_unique<ChooseProvinceViewController>();
    next->bank = (*names_)[row];
    push(std::move(next));
}

}  // namespace vantelo
