#pragma once

#include "platform/core/Log.h"

namespace vantelo::zezov {

VANTELO_LOG(transportLog, "zezov.transport");

}  // namespace vantelo::zezov
