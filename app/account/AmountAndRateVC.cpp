/*
 * Loads the rates of the user's merchants and shows them as a table with two cells to a row.
 * showRates sorts the reply into groups and hands them to the table, whose callbacks then read
 * groups_ by section; makeRow turns two neighbouring records into one row. The group number ties
 * these together: 0 is the summary, 1 the merchants that are not online, 2 the online ones.
 */
#include "app/account/AmountAndRateVC.h"

#include "app/account/AmoutAndRateCollectionCell.h"
#include "app/shell/Amount.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TableView.h"

namespace vantelo {

using namespace ui;

namespace {

// The match is on the exact name, so a merchant with a name not listed here lands in group 1.
bool isOnline(const RateModel& merchant) {
    static const QStringList kOnline{"快捷商户", "微信商户", "支付宝商户", "百度商户", "京东商户"};
    return kOnline.contains(merchant.merchartName);
}

constexpr int kHeaderHeight = 34;
constexpr int kHeaderBottom = 6;
// The line above a grid's first row.
constexpr int kTopLine = 1;
constexpr int kSummary = 0;
// Indexed by group. The online group's header has no text but keeps its height.
const char* const kTitles[] = {"额度/周期", "费率/封顶(元)", ""};

}  // namespace

void AmountAndRateVC::viewDidLoad() {
    addleftAndTitle("额度与费率");
    table_ = new TableView;
    table_->sectionCount = [this] { return static_cast<int>(groups_->size()); };
    // Two cells to a row; an uneven group ends in a blank.
    table_->rowCount = [this](int group) { return static_cast<int>((*groups_)[group].size() + 1) / 2; };
    // The first row is one point taller for the line that makeRow puts on top of it; the two must
    // change together.
    table_->rowHeight = [height = AmoutAndRateCollectionCell::height()](IndexPath index) {
        return height + (index.row == 0 ? kTopLine : 0);
    };
    table_->cell = [this](IndexPath index) { return makeRow(index.section, index.row); };
    table_->headerHeight = [](int) { return kHeaderHeight; };
    table_->header = [](int group) -> QWidget* {
        return column({stretch(), label(kTitles[group], scaled(12), kGrey), space(kHeaderBottom)}, 0)
            ->inset(kMargin, kMargin);
    };
    setContent(table_);
    const Handlers<RetrunVO> handlers{
        .progress = "正在载入",
        .onSuccess = [this](const RetrunVO& reply) { showRates(reply.records<RateModel>("mapList")); },
        .onNetworkFailure = alerting("网络异常，请稍后再试"),
    };
    TransportAF::doPostWithData(*this, Call::Read, "CustomerAllInFo.action", {{"userName", Util::get_username()}},
                                {"mapList"}, judgingEnvelope(Call::Read, handlers));
}

void AmountAndRateVC::showRates(const QList<RateModel>& merchants) {
    // The first record goes in twice, because one summary cell shows its limit and the other its
    // period. For an empty reply value(0) gives a default record, so the summary still has its two
    // cells.
    std::vector<std::vector<RateModel>> groups{{merchants.value(0), merchants.value(0)}, {}, {}};
    for (const RateModel& merchant : merchants) groups[isOnline(merchant) ? 2 : 1].push_back(merchant);
    // Just the last group may be dropped: removing group 1 would move the online merchants under
    // the wrong title. An empty group 1 stays as a header with (0 + 1) / 2 = 0 rows.
    if (groups[2].empty()) groups.pop_back();
    table_->reloadData(groups_, std::move(groups));
}

QWidget* AmountAndRateVC::makeRow(int group, int row) const {
    using Cell = AmoutAndRateCollectionCell;
    const std::vector<RateModel>& records = (*groups_)[group];
    const auto cell = [&](std::size_t index) -> Cell* {
        // In a group of three, row 1 asks for records 2 and 3, and 3 is past the end, so a blank
        // fills the right half.
        if (index >= records.size()) return new Cell;
        if (group != kSummary) return new Cell(records[index]);
        return index == 0 ? new Cell("交易总额度", "￥" + Amount::fromText(records[0].dayLimitBalance).text(), kOrange)
                          : new Cell("结算周期", records[1].duration, kGreen);
    };
    Cell* left = cell(2 * row);
    left->setLeft(true);
    Box* cells = ui::row({grow(left), grow(cell(2 * row + 1))}, 0);
    return row == 0 ? column({rule(), cells}, 0) : cells;
}

}  // namespace vantelo
