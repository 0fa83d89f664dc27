#include "platform/ui/MapView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "platform/core/Configuration.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "platform/ui/ImageView.h"

namespace vantelo::ui {
namespace {

const auto kTileAddress = addressSetting("phone/mapTiles");

constexpr int kTileSize = 256;
constexpr int kGridStep = 32;
constexpr int kWidestZoom = 3;
constexpr int kClosestZoom = 19;
constexpr std::size_t kMostTilesKept = 256;
constexpr double kMostLatitude = 85.05;
constexpr int kPinSize = 48;
constexpr int kPinDropHeight = 240;
constexpr int kPinDropStep = 20;
constexpr QColor kLand(236, 239, 233);

QPointF project(Coordinate place) {
    const double latitude = qDegreesToRadians(std::clamp(place.latitude, -kMostLatitude, kMostLatitude));
    return {std::clamp(place.longitude, -180.0, 180.0) / 360 + 0.5, 0.5 - std::asinh(std::tan(latitude)) / (2 * M_PI)};
}

}  // namespace

void MapView::setRegion(Coordinate centre, double spanDegrees) {
    const double half = spanDegrees / 2;
    const QPointF span = project({centre.longitude + half, centre.latitude - half}) -
                         project({centre.longitude - half, centre.latitude + half});
    centre_ = project(centre);
    zoom_ = kClosestZoom;
    while (zoom_ > kWidestZoom && (span.x() * worldSize() > width() || span.y() * worldSize() > height())) --zoom_;
    update();
}

void MapView::dropPin(Coordinate place, QColor color) {
    pin_ = project(place);
    pinColor_ = color;
    pinHeightAboveMap_ = kPinDropHeight;
    pinDrop_ = RunLoop::main().every(*this, 20ms, [this] {
        pinHeightAboveMap_ -= kPinDropStep;
        if (pinHeightAboveMap_ <= 0) pinDrop_.cancel();
        update();
    });
}

double MapView::worldSize() const {
    return std::ldexp(kTileSize, zoom_);
}

QPointF MapView::toView(QPointF onWorld) const {
    return (onWorld - centre_) * worldSize() + QRectF(rect()).center();
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kLand);
    const QPointF corner = -toView({0, 0}) / kTileSize;
    for (int row = qFloor(corner.y()); (row - corner.y()) * kTileSize < height(); ++row)
        for (int column = qFloor(corner.x()); (column - corner.x()) * kTileSize < width(); ++column)
            paintTile(painter, column, row);
    if (pin_) paintPin(painter);
}

void MapView::paintTile(QPainter& painter, int column, int row) {
    const int count = 1 << zoom_;
    if (column < 0 || column >= count || row < 0 || row >= count) return;
    const QRect area(toView({0, 0}).toPoint() + QPoint(column, row) * kTileSize, QSize(kTileSize, kTileSize));
    if (const QImage& image = tile({zoom_, column, row}); !image.isNull()) return painter.drawImage(area, image);
    for (int offset = 0; offset < kTileSize; offset += kGridStep) {
        const int thickness = offset % (4 * kGridStep) == 0 ? 3 : 1;
        painter.fillRect(area.left() + offset, area.top(), thickness, kTileSize, kWhite);
        painter.fillRect(area.left(), area.top() + offset, kTileSize, thickness, kWhite);
    }
}

void MapView::paintPin(QPainter& painter) const {
    const QPointF tip = toView(*pin_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPressed);
    painter.drawEllipse(tip, 12, 5);
    // The glyph's tip is a twelfth of its size above its lower edge.
    const QPointF corner = tip - QPointF(kPinSize / 2, kPinSize * 11 / 12 + pinHeightAboveMap_);
    drawImage(painter, {corner, QSizeF(kPinSize, kPinSize)}, "location_on", pinColor_);
}

const QImage& MapView::tile(const TileKey& key) {
    if (tiles_.size() > kMostTilesKept) tiles_.clear();
    const auto [entry, isNew] = tiles_.try_emplace(key);
    if (!isNew || kTileAddress().isEmpty()) return entry->second;

    const auto [zoom, column, row] = key;
    QUrl address = kTileAddress();
    address.setPath(QString("%1/%2/%3/%4.png").arg(address.path()).arg(zoom).arg(column).arg(row).replace("//", "/"));
    devices().http->send({address}, guarded(*this, [this, key](const std::optional<HttpResponse>& response) {
                             if (response && response->status == 200) tiles_[key].loadFromData(response->body, "PNG");
                             update();
                         }));
    return entry->second;
}

void MapView::mousePressEvent(QMouseEvent* event) {
    grabbedAt_ = event->position();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF moved = centre_ + (std::exchange(grabbedAt_, event->position()) - event->position()) / worldSize();
    centre_ = {std::clamp(moved.x(), 0.0, 1.0), std::clamp(moved.y(), 0.0, 1.0)};
    update();
}

void MapView::wheelEvent(QWheelEvent* event) {
    const int turn = event->angleDelta().y();
    zoom_ = std::clamp(zoom_ + (turn > 0) - (turn < 0), kWidestZoom, kClosestZoom);
    update();
}

}  // namespace vantelo::ui
