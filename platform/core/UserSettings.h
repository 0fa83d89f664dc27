#pragma once

#include <QJsonObject>
#include <QString>

namespace vantelo {

// The folder for the application's own files, open to its owner only: $VANTELO_DATA, or the user's data folder.
QString privateDataDirectory();

// What the application remembers between runs: one JSON file, rewritten atomically at each change. A change that
// cannot be saved is kept in memory and saved with the next one.
class UserSettings {
public:
    static UserSettings& standard();

    // A file that was read and is no JSON object, or that is too large to be settings, is damaged: it is set aside as
    // "<path>.damaged", never overwritten. One that cannot be read, a path that holds no regular file (a pipe, a
    // folder, a device), and a damaged file that cannot be set aside are left as they are, and the settings live in
    // memory only, from the defaults.
    explicit UserSettings(QString path);

    QJsonValue value(const QString& key) const { return values_.value(key); }
    // Null when there is none.
    QString text(const QString& key) const { return value(key).toString(); }
    void set(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

private:
    void save();

    QString path_;
    QJsonObject values_;
    bool isReadOnly_ = false;
    // Whether the last save failed, so that a run of failures is logged once.
    bool hasFailed_ = false;
};

}  // namespace vantelo
