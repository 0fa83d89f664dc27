#pragma once

namespace vantelo::sdk {

// Gives the lower layer the platform's log, clock and random source, and the keys of the settings.
void installPlatformHost();

}  // namespace vantelo::sdk
