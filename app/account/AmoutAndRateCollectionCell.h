#pragma once

#include "app/net/Records.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// Half a row of the limits and rates: a title above a figure, or above a merchant's rate and cap; or a blank that
// completes the last row.
class AmoutAndRateCollectionCell : public ui::Box {
public:
    // The height of what a cell shows, the same for all; and of the whole cell.
    static int itemHeight();
    static int height();

    AmoutAndRateCollectionCell(const QString& title, const QString& detail, QColor color);
    explicit AmoutAndRateCollectionCell(const RateModel& merchant);
    AmoutAndRateCollectionCell();

    // The left one of a row draws the line between the two.
    void setLeft(bool isLeft);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::Box* figures_;
    bool isLeft_ = false;
};

}  // namespace vantelo
