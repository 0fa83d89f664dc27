#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// A row of two titled figures, one above the other. Its owner fills it.
class AmountAndRateCell : public QWidget {
public:
    AmountAndRateCell() {
        ui::fillWith(*this, ui::listRow({ui::column({headLabel, footLabel}, 4), ui::stretch(),
                                         ui::column({headDetailLabel, footDetailLabel}, 4)}));
    }

    ui::Label* const headLabel = ui::label();
    ui::Label* const headDetailLabel = ui::label({}, ui::kBody, ui::kOrange)->rightAligned();
    ui::Label* const footLabel = ui::caption();
    ui::Label* const footDetailLabel = ui::caption()->rightAligned();
};

}  // namespace vantelo
