#include "platform/devices/qt/QtLocation.h"

#include <QGeoPositionInfoSource>

namespace vantelo {
namespace {

constexpr Duration kTimeout = 20s;

std::optional<Coordinate> coordinateOf(const QGeoPositionInfo& fix) {
    if (!fix.coordinate().isValid()) return std::nullopt;
    return Coordinate{.longitude = fix.coordinate().longitude(), .latitude = fix.coordinate().latitude()};
}

}  // namespace

QtLocation::QtLocation() = default;
QtLocation::~QtLocation() = default;

bool QtLocation::isAllowed() {
    if (!source_) openSource();
    return source_ && source_->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

void QtLocation::locate(const Owner& owner, Completion completion) {
    if (!isAllowed()) return RunLoop::main().post(owner, [completion] { completion(std::nullopt); });
    waiting_.push_back(guarded(owner, std::move(completion)));
    if (timeout_.isActive()) return;
    timeout_ = RunLoop::main().after(*this, kTimeout, [this] { finish(std::nullopt); });
    source_->requestUpdate(kTimeout / 1ms);
}

void QtLocation::openSource() {
    source_.reset(QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!source_) return;
    QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated,
                     [this](const QGeoPositionInfo& fix) { finish(coordinateOf(fix)); });
    QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, [this] { finish(std::nullopt); });
}

void QtLocation::finish(const std::optional<Coordinate>& coordinate) {
    timeout_.cancel();
    for (const Completion& completion : std::exchange(waiting_, {}))
        RunLoop::main().post(*this, [=] { completion(coordinate); });
}

}  // namespace vantelo
