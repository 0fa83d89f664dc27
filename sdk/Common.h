#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include "sdk/Export.h"

namespace vantelo::sdk {

// JSON for the library's hosts.
class SDK_EXPORT Common {
public:
    // An object or an array; undefined when the text is neither.
    static QJsonValue jsonStringToObject(const QString& text);
    // Indented; null for a value that is no object or array.
    static QString jsonObjectToString(const QJsonValue& value);

    static bool isDictionary(const QJsonValue& value) { return value.isObject(); }
    static bool isArray(const QJsonValue& value) { return value.isArray(); }
    static bool isString(const QJsonValue& value) { return value.isString(); }
};

}  // namespace vantelo::sdk
