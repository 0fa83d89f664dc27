#include "app/net/InterfaceVO.h"

#include <QLocale>

namespace vantelo {

QString InterfaceVO::textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString().isNull() ? QString("") : value.toString();
    if (value.isBool()) return value.toBool() ? "1" : "0";
    if (!value.isDouble()) return {};
    // An order number can have more digits than a double holds.
    if (const qint64 whole = value.toInteger(); whole != 0) return QString::number(whole);
    return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
}

void InterfaceVO::assign(const char* names, std::initializer_list<QString*> fields) const {
    auto field = fields.begin();
    for (const QString& name : QString(names).split(',')) {
        if (const QString text = textOf(raw[name.trimmed()]); !text.isNull()) **field = text;
        ++field;
    }
}

}  // namespace vantelo
