#pragma once

#include <variant>

#include "platform/core/Bytes.h"
#include "readers/zezov-legacy/swiper/ZAdirudControllerDelegate.h"
#include "readers/zezov-legacy/swiper/ZAdirudSettings.h"

namespace vantelo::zezov {

struct SwiperCardData {
    QVariantMap values;
    // False for the formats that the transport decodes, which are delivered as they are, whatever the command.
    bool hasLayout = true;
    // Only a format with a PIN entry flag can say no.
    bool allowsPinEntry = true;
};

// The packet begins with its format id. A PIN-pad swipe gets empty places for the PIN block that may follow.
std::variant<SwiperCardData, SwipeDecodeError> decodeSwiperCardData(ByteView packet, const ZAdirudSettings& settings,
                                                                    bool isPadSwipe);

}  // namespace vantelo::zezov
