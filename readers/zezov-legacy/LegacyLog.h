#pragma once

#include "platform/core/Log.h"

namespace vantelo::zezov {

// Never a frame: those of old firmware hold PINs in the clear.
VANTELO_LOG(legacyLog, "zezov.legacy");

}  // namespace vantelo::zezov
