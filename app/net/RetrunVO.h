#pragma once

#include <QJsonArray>
#include <QList>
#include <optional>

#include "app/net/InterfaceVO.h"

namespace vantelo {

inline bool isSuccess(const QString& code) {
    return code == u"0";
}
inline bool isSessionOver(const QString& code) {
    return code == u"n" || code == u"t";
}

// The envelope of every reply, and the "data" record of many.
struct RetrunVO : InterfaceVO {
    VANTELO_FIELDS(code, msg, publicKey, sessionId, merchantName, cardType, bankName)
    // The results that were asked for; nothing after a transport failure.
    std::optional<QJsonObject> obj;

    RetrunVO() : code("-1") {}

    QJsonValue result(const QString& key) const { return obj ? obj->value(key) : QJsonValue::Undefined; }

    template <class Record>
    std::optional<Record> record(const QString& key = "data") const {
        if (!result(key).isObject()) return std::nullopt;
        return diction2Bean<Record>(result(key).toObject());
    }

    template <class Record>
    QList<Record> records(const QString& key) const {
        QList<Record> list;
        for (const QJsonValue element : result(key).toArray())
            if (element.isObject()) list.append(diction2Bean<Record>(element.toObject()));
        return list;
    }
};

}  // namespace vantelo
