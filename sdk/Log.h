#pragma once

#include "platform/core/Log.h"

namespace vantelo::sdk {

VANTELO_LOG(sdkLog, "sdk");

}  // namespace vantelo::sdk
