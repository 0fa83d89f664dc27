#pragma once

#include "app/net/Records.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// Half a row of the limits and rates: a title above a figure, or above a merchant's rate and cap.
class AmoutAndRateCollectionCell : public ui::Box {
public:
    AmoutAndRateCollectionCell(const QString& title, const QString& detail, QColor color);
    explicit AmoutAndRateCollectionCell(const RateModel& merchant);

private:
    ui::Box* figures_;
};

}  // namespace vantelo
