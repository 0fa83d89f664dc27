/*
 * Lists the provinces that Area knows, and hands the tapped one to the city picker together with
 * the bank, which passes through unchanged.
 */
#include "app/account/ChooseProvinceViewController.h"

#include "app/account/ChooseCityViewController.h"

namespace vantelo {

void ChooseProvinceViewController::viewDidLoad() {
    setUp("收款银行", "请选择收款账户所在省份", bank);
    showNames(Area().provinces());
}

void ChooseProvinceViewController::didPick(int row) {
    auto next = std::make_unique<ChooseCityViewController>();
    next->bank = bank;
    next->province = (*names_)[row];
    push(std::move(next));
}

}  // namespace vantelo
