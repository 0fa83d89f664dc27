#pragma once

#include "platform/core/Log.h"

namespace vantelo::zezov {

VANTELO_LOG(coreLog, "zezov.core");

}  // namespace vantelo::zezov
