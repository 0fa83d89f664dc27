#pragma once

#include <QImage>
#include <QWidget>
#include <tuple>

#include "platform/core/RunLoop.h"
#include "platform/devices/Location.h"

namespace vantelo::ui {

// A web-Mercator map with one pin, moved by dragging and zoomed by the wheel. Its tiles come from the address in the
// settings; where there is none, a plain grid shows.
class MapView : public QWidget, private Owner {
public:
    explicit MapView(int zoomLevel) : zoom_(zoomLevel) {}

    // The closest view in which that many degrees of latitude and of longitude fit around the centre.
    void setRegion(Coordinate centre, double spanDegrees);
    void dropPin(Coordinate place, QColor color);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Zoom level, column, row.
    using TileKey = std::tuple<int, int, int>;

    double worldSize() const;
    QPointF toView(QPointF onWorld) const;
    void paintTile(QPainter& painter, int column, int row);
    void paintPin(QPainter& painter) const;
    const QImage& tile(const TileKey& key);

    int zoom_;
    // Points of the world are in the unit square, with the north-west at the origin.
    QPointF centre_{0.5, 0.5};
    std::optional<QPointF> pin_;
    QColor pinColor_;
    int pinHeightAboveMap_ = 0;
    Timer pinDrop_;
    QPointF grabbedAt_;
    // Null while a tile is awaited or after it failed, so that it is asked for once.
    std::map<TileKey, QImage> tiles_;
};

}  // namespace vantelo::ui
