#pragma once

#include "platform/devices/Location.h"

namespace vantelo {

// What is not known of a place is null.
struct Address {
    QString province;
    QString city;
    QString district;
    QString streetName;
    QString streetNumber;
};

class Geocoder {
public:
    using Completion = std::function<void(const std::optional<Address>&)>;

    virtual ~Geocoder() = default;
    // Completes once, later, on the main loop; with nothing when the lookup fails.
    virtual void reverseGeocode(const Owner& owner, Coordinate coordinate, Completion completion) = 0;
};

}  // namespace vantelo
