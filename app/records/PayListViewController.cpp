#include "app/records/PayListViewController.h"

#include "app/records/PayDetailVC.h"
#include "app/records/PayListHeadView.h"
#include "app/records/PayListTableViewCell.h"
#include "app/records/TransactionDetailsVC.h"
#include "app/records/Wallets.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TableView.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kBillHeight = 60;
constexpr int kStripHeight = 60;
constexpr Duration kPullDelay = 3s;
constexpr char kNetworkFailure[] = "当前网络异常，请稍后重试！";
// A page of tens of thousands of bills is read over turns of the main loop, so many at a turn, so that the window keeps
// answering; a pause between the parts lets it draw even while a caller turns the loops for its own condition.
constexpr qsizetype kBillsATurn = 1000;
constexpr Duration kBetweenParts = 1ms;

}  // namespace

void PayListViewController::viewDidLoad() {
    addleftAndTitle("账单");
    makeTable();
    Box* strip =
        column({stretch(), baselineRow({label("今天剩余额度:", scaled(13), kInk), label(Text, scaled(20), kGreen)}, 0),
                stretch()},
               0);
    // The list stands on white, as does the strip under it.
    setContent(column({grow(table_), strip->withHeight(kStripHeight)}, 0)->filled(kWhite));
    loadPage(Load::First);
}

void PayListViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    table_->endLoading();
}

void PayListViewController::makeTable() {
    table_ = new TableView;
    table_->sectionCount = [this] { return bills_->dayCount(); };
    table_->rowCount = [this](int day) { return static_cast<int>(bills_->day(day).bills.size()); };
    table_->rowHeight = [height = scaled(kBillHeight)](IndexPath) { return height; };
    table_->headerHeight = [](int) { return PayListHeadView::kHeight; };
    table_->header = [this](int index) {
        const BillBook::Day& day = bills_->day(index);
        return new PayListHeadView(day.bills.front().transDate, day.income);
    };
    table_->cell = [this](IndexPath index) {
        const std::vector<Bill>& bills = bills_->day(index.section).bills;
        return new PayListTableViewCell(bills[index.row], index.row + 1 == std::ssize(bills));
    };
    table_->onSelect = [this](IndexPath index) { open(bills_->day(index.section).bills[index.row]); };
    // A bill's row stays white while it is pressed.
    table_->highlights = [](IndexPath) { return false; };
    table_->onRefresh = [this] { loadAfterPull(Load::Refresh); };
    table_->onLoadMore = [this] { loadAfterPull(Load::More); };
}

void PayListViewController::loadAfterPull(Load load) {
    after(kPullDelay, [this, load] {
        loadPage(load);
        table_->endLoading();
    });
}

void PayListViewController::loadPage(Load load) {
    // Two requests at once would repeat or skip a page, and so falsify a day's income.
    if (isAwaitingPage_) {
        isRefreshDue_ |= load == Load::Refresh;
        return;
    }
    if (load == Load::More && current_pageno_ > totalCount_) return alertIfInView("没有更多数据!");

    isAwaitingPage_ = true;
    const int page = load == Load::More ? current_pageno_ : 1;
    const auto progress = load == Load::First ? showProgress("正在加载...") : nullptr;
    TransportAF::doPostNOStandert(*this, Call::Read, "QueryOrdersByPage.action",
                                  {{"username", Util::get_username()}, {"pageNo", QString::number(page)}}, {"data"},
                                  [this, progress, page](const RetrunVO& reply) {
                                      loading_ = progress;
                                      takeReply(reply, page);
                                  });
}

void PayListViewController::hideLoading() {
    // The first page's progress view stays until its bills are read.
    if (loading_) std::exchange(loading_, nullptr)->hide();
}

void PayListViewController::endPage() {
    isAwaitingPage_ = false;
    if (std::exchange(isRefreshDue_, false)) loadPage(Load::Refresh);
}

void PayListViewController::takeReply(const RetrunVO& reply, int page) {
    const std::optional<RetrunVO> data = reply.record<RetrunVO>();
    if (!data || !isSuccess(data->code)) {
        hideLoading();
        alertIfInView(data ? data->msg : kNetworkFailure);
        return endPage();
    }
    reading_.emplace();
    // Not in the turn that read the reply, which was long enough.
    readNextPart(data->raw["transList"].toArray(), {}, page, InterfaceVO::textOf(data->raw["totalPage"]).toLongLong());
}

void PayListViewController::readNextPart(const QJsonArray& transList, BillBook::PageCursor at, int page, qint64 total) {
    after(kBetweenParts, [this, transList, at, page, total] { readPage(transList, at, page, total); });
}

void PayListViewController::readPage(const QJsonArray& transList, BillBook::PageCursor at, int page, qint64 total) {
    if (!reading_->add(transList, at, kBillsATurn)) return readNextPart(transList, at, page, total);
    BillBook read = *std::exchange(reading_, std::nullopt);
    // A first page takes the place of the bills before it; a later one joins them.
    if (page == 1)
        table_->reloadData(bills_, std::move(read));
    else
        table_->reloadData(bills_, [&](BillBook& shown) { shown.add(std::move(read)); });
    hideLoading();
    totalCount_ = total;
    current_pageno_ = page + 1;
    if (bills_->dayCount() == 0) alertIfInView("暂无纪录!");
    endPage();
}

void PayListViewController::open(const Bill& bill) {
    if (bill.externalId.isNull()) return;
    if (!bill.hasSlip()) return otherOnlineTransaction(bill);
    auto slip = std::make_unique<PayDetailVC>();
    slip->externalId = bill.externalId;
    slip->datetime = bill.dateTime();
    slip->isfromList = true;
    push(std::move(slip));
}

void PayListViewController::otherOnlineTransaction(const Bill& bill) {
    const auto openDetails = [this](const OrdersVODetail2& order) {
        const Wallet* wallet = walletOfType(order.type);
        auto details = std::make_unique<TransactionDetailsVC>();
        details->resultDict = {.cash_fee = order.amount,
                               .externalId = order.externalId,
                               .transaction_id = order.transaction_id,
                               .time_end = order.transTime,
                               .status = order.status,
                               .result_code = order.status == u"交易成功" ? "SUCCESS" : "false",
                               .remark = order.remark};
        details->navTitle = wallet ? wallet->word : "";
        details->isfromList = true;
        push(std::move(details));
    };
    request<OrdersVODetail2>(
        Call::Read, "QueryOrderDetail.action",
        {{"username", Util::get_username()}, {"externalId", bill.externalId}, {"dateTime", bill.dateTime()}},
        {.progress = "",
         .onSuccess = openDetails,
         .onRefusal = [this](const OrdersVODetail2& refusal) { alertIfInView(refusal.msg); },
         .onNetworkFailure = [this] { alertIfInView(kNetworkFailure); }});
}

}  // namespace vantelo
