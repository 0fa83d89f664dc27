#pragma once

#include "app/net/InterfaceVO.h"

namespace vantelo {

// The provinces and their cities, each city under its GB/T 2260 code.
class Area {
public:
    struct City : InterfaceVO {
        VANTELO_FIELDS(province, name, code)
    };

    // A file that is missing or unreadable has no places.
    explicit Area(const QString& path = ":/area.json");

    // The capital, then the others in pinyin order.
    QStringList provinces() const;
    QList<City> citiesOf(const QString& province) const;

private:
    QList<City> cities_;
};

}  // namespace vantelo
