#pragma once

#include "app/records/BillBook.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// One bill: the card or wallet, the time, and the amount in the colour of its outcome.
class PayListTableViewCell : public ui::Box {
public:
    PayListTableViewCell(const Bill& bill, bool isLastOfDay);
};

}  // namespace vantelo
