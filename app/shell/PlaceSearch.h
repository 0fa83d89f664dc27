#pragma once

#include "platform/devices/Geocoder.h"

namespace vantelo {

// Looks up where the phone is, again and again, until the handler is content with an address or the owner ends.
// The handler gets only addresses that name a city.
void searchForPlace(const Owner& owner, std::function<bool(const Address&)> isContent);

}  // namespace vantelo
