#pragma once

#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/devices/Location.h"

class QGeoPositionInfoSource;

namespace vantelo {

// The system's position source. Requests that overlap share one fix.
class QtLocation : public Location, private Owner {
public:
    QtLocation();
    ~QtLocation() override;

    bool isAllowed() override;
    void locate(const Owner& owner, Completion completion) override;

private:
    void openSource();
    void finish(const std::optional<Coordinate>& coordinate);

    std::unique_ptr<QGeoPositionInfoSource> source_;
    std::vector<Completion> waiting_;
    Timer timeout_;
};

}  // namespace vantelo
