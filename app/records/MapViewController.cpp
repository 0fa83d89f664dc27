#include "app/records/MapViewController.h"

#include "app/shell/TextTools.h"
#include "platform/ui/MapView.h"

namespace vantelo {
namespace {

constexpr int kZoomLevel = 18;
constexpr double kSpanDegrees = 0.06;

double degreesOf(const QString& text) {
    const double degrees = numberOf(text);
    return std::isfinite(degrees) ? degrees : 0;
}

}  // namespace

void MapViewController::viewDidLoad() {
    addleftAndTitle("地图");
    setContent(mapView_ = new ui::MapView(kZoomLevel));
}

void MapViewController::viewDidAppear() {
    const Coordinate place{degreesOf(longitude), degreesOf(latitude)};
    mapView_->dropPin(place, ui::kViolet);
    mapView_->setRegion(place, kSpanDegrees);
}

}  // namespace vantelo
