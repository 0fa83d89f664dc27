#include "app/binding/MultiDevicesSelectVC.h"

#include "app/binding/LanyaViewController.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void MultiDevicesSelectVC::viewDidLoad() {
    addleftAndTitle("选择机具");
    if (dataArr.isEmpty()) return setContent(label("暂无已绑定的机具", kBody, kGrey)->centred());
    std::vector<QWidget*> rows;
    for (const MerchantChoice& merchant : dataArr) {
        const ReaderFamily* family = ReaderFamily::of(merchant.posSn);
        rows.push_back(menuRow(family ? family->picture : "", family ? family->label : "",
                               [this, merchant] { push(makeConnectScreen(merchant)); }));
    }
    setContent(page({card(rows)}));
}

std::unique_ptr<Screen> MultiDevicesSelectVC::makeConnectScreen(const MerchantChoice& merchant) {
    auto connect = std::make_unique<LanyaViewController>();
    if (const ReaderFamily* family = ReaderFamily::of(merchant.posSn))
        connect->posSn_lanyaVC = family->cut(merchant.posSn);
    connect->customerNo = merchant.customerNo;
    connect->merchantName = merchant.merchantName;
    connect->isChangeCustomer = true;
    return connect;
}

}  // namespace vantelo
