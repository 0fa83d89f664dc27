#include "app/account/AmountAndRateVC.h"

#include "app/account/AmoutAndRateCollectionCell.h"
#include "app/shell/Amount.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

using Cells = std::vector<AmoutAndRateCollectionCell*>;

bool isOnline(const RateModel& merchant) {
    static const QStringList kOnline{"快捷商户", "微信商户", "支付宝商户", "百度商户", "京东商户"};
    return kOnline.contains(merchant.merchartName);
}

constexpr int kHeaderHeight = 34;
constexpr int kHeaderBottom = 6;

// Two cells to a row; an uneven group ends in a blank.
QWidget* section(const QString& title, Cells cells) {
    if (cells.size() % 2 != 0) cells.push_back(new AmoutAndRateCollectionCell);
    Box* grid = column({rule()}, 0);
    for (std::size_t left = 0; left < cells.size(); left += 2) {
        cells[left]->setLeft(true);
        grid->add(row({grow(cells[left]), grow(cells[left + 1])}, 0));
    }
    Box* header = column({stretch(), label(title, scaled(12), kGrey), space(kHeaderBottom)}, 0)
                      ->inset(kMargin, kMargin)
                      ->withHeight(kHeaderHeight);
    return column({header, grid}, 0);
}

}  // namespace

void AmountAndRateVC::viewDidLoad() {
    addleftAndTitle("额度与费率");
    sections_ = column({}, 0);
    setContent(page({sections_}, 0, 0));
    const Handlers<RetrunVO> handlers{
        .progress = "正在载入",
        .onSuccess = [this](const RetrunVO& reply) { showRates(reply.records<RateModel>("mapList")); },
        .onNetworkFailure = alerting("网络异常，请稍后再试"),
    };
    TransportAF::doPostWithData(*this, "CustomerAllInFo.action", {{"userName", Util::get_username()}}, {"mapList"},
                                judgingEnvelope(handlers));
}

void AmountAndRateVC::showRates(const QList<RateModel>& merchants) {
    using Cell = AmoutAndRateCollectionCell;
    const RateModel first = merchants.value(0);
    sections_->add(
        section("额度/周期", {new Cell("交易总额度", "￥" + Amount::fromText(first.dayLimitBalance).text(), kOrange),
                              new Cell("结算周期", first.duration, kGreen)}));
    Cells withReader, online;
    for (const RateModel& merchant : merchants)
        (isOnline(merchant) ? online : withReader).push_back(new Cell(merchant));
    sections_->add(section("费率/封顶(元)", withReader));
    if (!online.empty()) sections_->add(section({}, online));
}

}  // namespace vantelo
