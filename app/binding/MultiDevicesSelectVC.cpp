#include "app/binding/MultiDevicesSelectVC.h"

#include "app/binding/LanyaViewController.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void MultiDevicesSelectVC::viewDidLoad() {
    addleftAndTitle("选择机具");
    setBackground(kWhite);
    // The rows tell the readers apart by their family alone.
    std::vector<QWidget*> rows;
    for (const MerchantChoice& merchant : dataArr) {
        const ReaderFamily* family = ReaderFamily::of(merchant.posSn);
        auto* line = new Tappable(listRow({label(family ? family->label : "")}),
                                  [this, merchant] { push(makeConnectScreen(merchant)); });
        rows.push_back(line->withoutHighlight());
    }
    const Rule line{.left = kMargin};
    setContent(page({plainList(rows, {.between = line, .bottom = line})}, 0, 0));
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
