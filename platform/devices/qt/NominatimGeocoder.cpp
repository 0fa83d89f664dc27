#include "platform/devices/qt/NominatimGeocoder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "platform/core/Configuration.h"
#include "platform/core/RunLoop.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"

namespace vantelo {
namespace {

const auto kService = addressSetting("phone/geocoder");
constexpr Duration kTimeout = 15s;
constexpr int kStatusOk = 200;

QUrl lookupUrl(QUrl service, Coordinate coordinate) {
    QUrlQuery query(service);
    query.addQueryItem("format", "json");
    query.addQueryItem("lat", QString::number(coordinate.latitude, 'f', 6));
    query.addQueryItem("lon", QString::number(coordinate.longitude, 'f', 6));
    query.addQueryItem("accept-language", "zh-CN");
    service.setQuery(query);
    return service;
}

std::optional<Address> addressOf(const std::optional<HttpResponse>& response) {
    if (!response || response->status != kStatusOk) return std::nullopt;
    const QJsonObject parts = QJsonDocument::fromJson(response->body).object().value("address").toObject();
    if (parts.isEmpty()) return std::nullopt;

    // What a level is called depends on the kind of place.
    const auto firstOf = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (const QString text = parts[key].toString(); !text.isEmpty()) return text;
        return QString();
    };
    return Address{.province = firstOf({"state", "province"}),
                   .city = firstOf({"city", "municipality", "town", "village"}),
                   .district = firstOf({"city_district", "district", "county", "suburb"}),
                   .streetName = firstOf({"road"}),
                   .streetNumber = firstOf({"house_number"})};
}

}  // namespace

void NominatimGeocoder::reverseGeocode(const Owner& owner, Coordinate coordinate, Completion completion) {
    const QUrl service = kService();
    if (service.isEmpty()) return RunLoop::main().post(owner, [completion] { completion(std::nullopt); });
    devices().http->send({.url = lookupUrl(service, coordinate), .timeout = kTimeout},
                         guarded(owner, [completion](const auto& response) { completion(addressOf(response)); }));
}

}  // namespace vantelo
