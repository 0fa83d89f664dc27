#pragma once

#include <optional>

#include "app/records/BillBook.h"
#include "app/shell/BaseViewController.h"
#include "platform/ui/TableView.h"

namespace vantelo {

// The merchant's bills, page by page, with each day's income and what is left of today's limit.
class PayListViewController : public BaseViewController {
public:
    // The remaining limit, as it is to be shown.
    QString Text;

private:
    enum class Load { First, Refresh, More };

    void viewDidLoad() override;
    void viewWillDisappear() override;
    void makeTable();

    void loadAfterPull(Load load);
    void loadPage(Load load);
    void takeReply(const RetrunVO& reply, int page);
    void readPage(const QJsonArray& transList, BillBook::PageCursor at, int page, qint64 total);
    void readNextPart(const QJsonArray& transList, BillBook::PageCursor at, int page, qint64 total);
    void hideLoading();
    // The page asked for is in, or has failed.
    void endPage();
    void open(const Bill& bill);
    void otherOnlineTransaction(const Bill& bill);

    ui::TableData<BillBook> bills_;
    // A page, while it is read: the list shows the bills before it until it is all read.
    std::optional<BillBook> reading_;
    std::shared_ptr<ui::ProgressView> loading_;
    // The page to ask for next, and how many there are.
    int current_pageno_ = 1;
    qint64 totalCount_ = 1;
    bool isAwaitingPage_ = false;
    // A refresh that was asked for while a page was awaited.
    bool isRefreshDue_ = false;
    ui::TableView* table_ = nullptr;
};

}  // namespace vantelo
