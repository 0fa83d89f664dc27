#pragma once

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMultiHash>

namespace vantelo::fuzz {

// Whether every entry of every record is the one that looking its key up finds. The JSON reader can hold a record
// whose keys it does not find, or holds twice: it orders keys kept as UTF-8 and as UTF-16 apart.
inline bool everyKeyFound(const QJsonValue& value) {
    if (value.isArray()) {
        for (const QJsonValue item : value.toArray())
            if (!everyKeyFound(item)) return false;
    }
    if (!value.isObject()) return true;
    const QJsonObject record = value.toObject();
    for (auto entry = record.constBegin(); entry != record.constEnd(); ++entry)
        if (record.constFind(entry.key()) != entry || !everyKeyFound(entry.value())) return false;
    return true;
}

// Whether two values of the same kind are alike by `recordsAlike`, as lists item for item and as plain values equal.
template <class RecordsAlike>
bool valuesAlike(const QJsonValue& meant, const QJsonValue& read, RecordsAlike recordsAlike) {
    if (meant.type() != read.type()) return false;
    if (meant.isObject()) return recordsAlike(meant.toObject(), read.toObject());
    if (!meant.isArray()) return meant == read;
    const QJsonArray meantItems = meant.toArray(), readItems = read.toArray();
    if (meantItems.size() != readItems.size()) return false;
    for (qsizetype index = 0; index < meantItems.size(); ++index)
        if (!valuesAlike(meantItems[index], readItems[index], recordsAlike)) return false;
    return true;
}

// Whether `read` holds what `meant` holds, entry for entry in the same order, each found or not alike: the same texts
// to the code unit, numbers, lists and records.
inline bool holdsTheSameEntries(const QJsonValue& meant, const QJsonValue& read) {
    return valuesAlike(meant, read, [](const QJsonObject& meantRecord, const QJsonObject& readRecord) {
        if (meantRecord.size() != readRecord.size()) return false;
        for (auto one = meantRecord.constBegin(), other = readRecord.constBegin(); one != meantRecord.constEnd();
             ++one, ++other) {
            if (one.key() != other.key() || !holdsTheSameEntries(one.value(), other.value())) return false;
            if ((meantRecord.constFind(one.key()) == one) != (readRecord.constFind(other.key()) == other)) return false;
        }
        return true;
    });
}

// Whether `read` says what `meant` says: the same kinds, texts to the code unit, numbers, lists and records, each
// record's keys the same. Where `meant` holds a key twice, `read` holds it once, with one of the two values.
inline bool readsAlike(const QJsonValue& meant, const QJsonValue& read) {
    return valuesAlike(meant, read, [](const QJsonObject& meantRecord, const QJsonObject& readRecord) {
        QMultiHash<QString, QJsonValue> meantEntries;
        for (auto entry = meantRecord.constBegin(); entry != meantRecord.constEnd(); ++entry)
            meantEntries.insert(entry.key(), entry.value());
        if (meantEntries.uniqueKeys().size() != readRecord.size()) return false;
        for (auto entry = readRecord.constBegin(); entry != readRecord.constEnd(); ++entry) {
            const QList<QJsonValue> candidates = meantEntries.values(entry.key());
            if (std::ranges::none_of(candidates, [&](const QJsonValue& one) { return readsAlike(one, entry.value()); }))
                return false;
        }
        return true;
    });
}

// What the reader reads of a reply: its error, and the document as one value.
struct Reading {
    QJsonParseError::ParseError error;
    QJsonValue value;
};

inline Reading readingOf(const QJsonDocument& document, const QJsonParseError& error) {
    return {error.error, document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object())};
}
inline Reading readingOf(const QByteArray& reply) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    return readingOf(document, error);
}

// Whether `read` is `meant`: refused alike, or reading alike with every key found.
inline bool isSameReading(const Reading& meant, const Reading& read) {
    if (meant.error != read.error) return false;
    return meant.error != QJsonParseError::NoError ||
           (readsAlike(meant.value, read.value) && everyKeyFound(read.value));
}

// Whether `read` is `meant` to the entry: refused alike, or holding the same entries.
inline bool isSameParse(const Reading& meant, const Reading& read) {
    return meant.error == read.error && holdsTheSameEntries(meant.value, read.value);
}

}  // namespace vantelo::fuzz
