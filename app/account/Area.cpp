/*
 * Reads a list of cities from a JSON file once, in the constructor, and answers both queries from
 * that list.
 */
#include "app/account/Area.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "app/shell/ChineseString.h"

namespace vantelo {

Area::Area(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    // Malformed JSON ends up as an empty array, and an entry without a province is skipped.
    for (const QJsonValue item : QJsonDocument::fromJson(file.readAll()).object().value("items").toArray())
        if (const auto city = InterfaceVO::diction2Bean<City>(item.toObject()); !city.province.isEmpty())
            cities_.append(city);
}

QStringList Area::provinces() const {
    // Without this check an empty list would still offer the capital, which is put first without
    // being looked up.
    if (cities_.isEmpty()) return {};
    const QString capital = "北京";
    QStringList others;
    for (const City& city : cities_)
        if (city.province != capital && !others.contains(city.province)) others.append(city.province);
    return QStringList{capital} + ChineseString::sortArray(others);
}

QList<Area::City> Area::citiesOf(const QString& province) const {
    QList<City> found = cities_;
    // This filters a copy, so cities_ stays whole; the file's order is kept, and an unknown
    // province gives an empty list.
    found.removeIf([&](const City& city) { return city.province != province; });
    return found;
}

}  // namespace vantelo
