#pragma once

#include "app/net/Records.h"
#include "app/shell/Notices.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// The top of the account page: the merchant, its reader, its rate and the cap on a fee.
class AccountInfoHeadCell : public ui::Box {
public:
    AccountInfoHeadCell(const MerchantChoice& merchant, const UserVO& details);
};

}  // namespace vantelo
