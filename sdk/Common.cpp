#include "sdk/Common.h"

#include <QJsonDocument>

#include "sdk/Log.h"

namespace vantelo::sdk {

QJsonValue Common::jsonStringToObject(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (document.isObject()) return document.object();
    if (document.isArray()) return document.array();
    if (!text.isNull()) qCDebug(sdkLog, "json解析失败：%s", qUtf8Printable(error.errorString()));
    return QJsonValue::Undefined;
}

QString Common::jsonObjectToString(const QJsonValue& value) {
    if (isDictionary(value)) return QJsonDocument(value.toObject()).toJson();
    if (isArray(value)) return QJsonDocument(value.toArray()).toJson();
    return {};
}

}  // namespace vantelo::sdk
