#pragma once

#include "app/net/Records.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// A certified card: its bank and number, the verdict and how long that holds.
class CertificationListCell : public ui::Box {
public:
    explicit CertificationListCell(const CertificationModel& card);
};

}  // namespace vantelo
