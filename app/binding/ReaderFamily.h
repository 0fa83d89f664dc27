#pragma once

#include <QString>

namespace vantelo {

// A family of card readers. The first four characters of a merchant's reader serial, "posSn", name it.
struct ReaderFamily {
    enum Driver { Library, Zezov, Aldun };

    Driver driver;
    const char* prefix;
    // How much of "posSn" is the reader's own serial.
    int serialLength;
    // What the app server calls it, as "noUsing20".
    const char* kind;
    const char* label;
    const char* picture;

    static const ReaderFamily& of(Driver driver);
    // Null for a serial of no family.
    static const ReaderFamily* of(const QString& posSn);

    // A shorter text stays as it is.
    QString cut(const QString& serial) const { return serial.left(serialLength); }
    // Whether the name or "csn" that a reader reports is that of the merchant's reader.
    bool matches(const QString& reported, const QString& posSn) const;
};

}  // namespace vantelo
