#pragma once

#include "platform/core/Configuration.h"

namespace vantelo {

// How a merchant reaches customer service.
inline const auto kServiceTelephone = textSetting("contact/telephone");
inline const auto kServiceWeChatAccount = textSetting("contact/weChatAccount");

}  // namespace vantelo
