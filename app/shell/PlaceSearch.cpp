/*
 * Chains a position fix, a geocoding and the handler's verdict. Failure at any of the three leads
 * to the same pause of a second and then to a whole new round, so the position is taken afresh
 * too.
 */
#include "app/shell/PlaceSearch.h"

#include "platform/core/RunLoop.h"
#include "platform/devices/Devices.h"

namespace vantelo {
namespace {

constexpr Duration kPause = 1s;

}  // namespace

void searchForPlace(const Owner& owner, std::function<bool(const Address&)> isContent) {
    // The owner is held by reference from round to round, so these callbacks may run only while it
    // lives; that is why the locating, the geocoding and the timer are each given it.
    const auto take = [&owner, isContent](const std::optional<Address>& address) {
        // Returning without setting a timer is what ends the search.
        if (address && !address->city.isEmpty() && isContent(*address)) return;
        RunLoop::main().after(owner, kPause, [&owner, isContent] { searchForPlace(owner, isContent); });
    };
    devices().location->locate(owner, [&owner, take](const std::optional<Coordinate>& position) {
        position ? devices().geocoder->reverseGeocode(owner, *position, take) : take(std::nullopt);
    });
}

}  // namespace vantelo
