#include "app/records/TransactionDetailsVC.h"

#include "app/records/PayListViewController.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// A long number has no place where a line could break, so it gets invisible ones.
QString breakable(QString number) {
    constexpr int kRun = 16;
    constexpr QChar kZeroWidthSpace(0x200B);
    for (qsizetype at = kRun; at < number.size(); at += kRun + 1) number.insert(at, kZeroWidthSpace);
    return number;
}

}  // namespace

void TransactionDetailsVC::viewDidLoad() {
    const QString kind = navTitle + "支付";
    addTitle(kind, isfromList ? "" : "交易记录");
    setContent(page({
        column({caption("交易金额（元）")->centred(),
                label(Amount::fromText(resultDict.cash_fee).text(), scaled(28))->bold()->centred()},
               0)
            ->filled(kWhite, kRadius)
            ->padded(kMargin, 24),
        card({
            valueRow("支付方式", kind),
            valueRow("交易时间", resultDict.time_end),
            valueRow("交易状态", label(resultDict.status, kBody, resultDict.isSuccess() ? kGreen : kRed)),
            valueRow("流水号", breakable(resultDict.transaction_id)),
            valueRow("订单号", breakable(resultDict.externalId)),
            valueRow("备注", resultDict.remark),
        }),
    }));
}

void TransactionDetailsVC::viewWillAppear() {
    BaseViewController::viewWillAppear();
    if (isfromList) return;
    request<UserVO>("QueryBasicInfoNew.action", loginParams(), {.onSuccess = [this](const UserVO& figures) {
                        remainingLimit_ = Amount::fromText(figures.balance);
                    }});
}

void TransactionDetailsVC::rightItemButton() {
    auto bills = std::make_unique<PayListViewController>();
    bills->Text = remainingLimit_.text();
    push(std::move(bills));
}

}  // namespace vantelo
