#pragma once

#include "platform/core/Log.h"

namespace vantelo::zezov {

VANTELO_LOG(swiperLog, "zezov.swiper");

}  // namespace vantelo::zezov
