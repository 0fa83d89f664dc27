/*
 * Lists the cities of the chosen province by name. The full records stay in cities_ in the same
 * order, so a tapped row yields the code that the branch query needs.
 */
#include "app/account/ChooseCityViewController.h"

#include "app/account/ChooseBranchViewController.h"

namespace vantelo {

void ChooseCityViewController::viewDidLoad() {
    setUp("收款银行", "请选择收款账户所在城市", bank);
    cities_ = Area().citiesOf(province);
    QStringList names;
    for (const Area::City& city : cities_) names.append(city.name);
    showNames(names);
}

void ChooseCityViewController::didPick(int row) {
    auto next = std::make_unique<ChooseBranchViewController>();
    next->bank = bank;
    next->code = cities_[row].code;
    push(std::move(next));
}

}  // namespace vantelo
