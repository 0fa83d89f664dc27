#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/core/Owner.h"

namespace vantelo {

struct Coordinate {
    double longitude = 0;
    double latitude = 0;

    // As the app server takes it: "%f,%f", longitude first.
    QString text() const { return QString::number(longitude, 'f', 6) + ',' + QString::number(latitude, 'f', 6); }
};

class Location {
public:
    using Completion = std::function<void(const std::optional<Coordinate>&)>;

    virtual ~Location() = default;
    // False when the phone has no location service or the merchant has turned it off.
    virtual bool isAllowed() = 0;
    // Completes once, later, on the main loop; with nothing when no position can be had.
    virtual void locate(const Owner& owner, Completion completion) = 0;
};

}  // namespace vantelo
