#pragma once

#include "app/net/Records.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// A certified card: its bank and number, the verdict and how long that holds. A row below another is ruled off from it.
class CertificationListCell : public ui::Box {
public:
    CertificationListCell(const CertificationModel& card, bool isFirst);
};

}  // namespace vantelo
