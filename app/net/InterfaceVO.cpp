#include "app/net/InterfaceVO.h"

#include "app/net/ExactNumbers.h"

#include "platform/core/Log.h"

namespace vantelo {
namespace {

VANTELO_LOG(recordLog, "net.records");

}  // namespace

QString InterfaceVO::textOf(const QJsonValue& value) {
    if (value.isString()) {
        // Each reading copies the text, which may be megabytes long.
        const QString text = value.toString();
        return text.isNull() ? QString("") : text;
    }
    if (value.isBool()) return value.toBool() ? "1" : "0";
    if (!value.isDouble()) return {};
    // An order number can have more digits than a double holds.
    if (const qint64 whole = value.toInteger(); whole != 0) return QString::number(whole);
    return QString::fromStdString(numberText(value.toDouble()));
}

QString InterfaceVO::codeOf(const QJsonValue& value) {
    return value.isString() || value.isDouble() ? textOf(value) : QString("");
}

// The value may be a card number, so only the name is told.
QStringList InterfaceVO::namesOf(const char* spelt) {
    QStringList names;
    for (const QString& name : QString(spelt).split(',')) names.append(name.trimmed());
    return names;
}

void InterfaceVO::assign(const QStringList& names, std::initializer_list<QString*> fields) const {
    auto field = fields.begin();
    for (const QString& name : names) {
        const QJsonValue value = raw[name];
        QString* const into = *field++;
        if (value.isUndefined() || value.isNull()) continue;
        if (value.isObject() || value.isArray()) qCWarning(recordLog) << "The field" << name << "is not a text";
        if (const QString text = name == u"code" ? codeOf(value) : textOf(value); !text.isNull()) *into = text;
    }
}

}  // namespace vantelo
