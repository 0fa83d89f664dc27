#pragma once

#include "platform/devices/Geocoder.h"

namespace vantelo {

// Asks the Nominatim-style service that the setting phone/geocoder names. Without one every lookup fails.
class NominatimGeocoder : public Geocoder {
public:
    void reverseGeocode(const Owner& owner, Coordinate coordinate, Completion completion) override;
};

}  // namespace vantelo
