#pragma once

#include "platform/core/NotificationCenter.h"

namespace vantelo {
namespace notices {

// The account's data has been changed.
constexpr Notice<> kRefreshAccount{"refreshAccount"};

}  // namespace notices

}  // namespace vantelo
