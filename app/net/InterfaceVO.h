#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace vantelo {

// The base of the records that mirror the app server's replies.
struct InterfaceVO {
    // Fills the record by field name. A number is taken as its text (the app server's client has already made a text
    // of the digits of each number that no double holds as written); a missing or null value leaves the field as it
    // is, and so does a record or a list, which is logged by the field's name. A "code" that is there but is no text or
    // number becomes the empty text, a refusal (codeOf).
    template <class Record>
    static Record diction2Bean(const QJsonObject& dictionary, Record bean = {}) {
        bean.raw = dictionary;
        bean.fill();
        return bean;
    }

    // A text, number or truth value ("1", "0") as text; null for anything else.
    static QString textOf(const QJsonValue& value);
    // A reply's code. Only a text or a number is one that a screen knows: any other value, or none, is the empty
    // text, which is a refusal, so that a truth value or an empty record can never pass for "0".
    static QString codeOf(const QJsonValue& value);

    // The dictionary as it came, for what is no text, and to tell null from absent.
    QJsonObject raw;

protected:
    template <class... Fields>
    void fillFields(const QStringList& names, Fields&... fields) {
        assign(names, {&fields...});
    }
    // The names in a list of fields as the source spells it, commas and blanks between them.
    static QStringList namesOf(const char* spelt);

private:
    void assign(const QStringList& names, std::initializer_list<QString*> fields) const;
};

// Declares a record's text fields, each named as its JSON key. An absent field is a null QString.
// The names are read once for each kind of record, as a reply may hold thousands of them.
#define VANTELO_FIELDS(...)                                      \
    QString __VA_ARGS__;                                         \
    void fill() {                                                \
        static const QStringList kNames = namesOf(#__VA_ARGS__); \
        fillFields(kNames, __VA_ARGS__);                         \
    }

}  // namespace vantelo
