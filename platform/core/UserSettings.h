#pragma once

#include <QJsonObject>
#include <QString>

namespace vantelo {

// The folder for the application's own files, open to its owner only: $VANTELO_DATA, or the user's data folder.
QString privateDataDirectory();

// What the application remembers between runs: one JSON file, rewritten atomically at each change.
class UserSettings {
public:
    static UserSettings& standard();

    // A file that cannot be understood is set aside as "<path>.damaged", never overwritten.
    explicit UserSettings(QString path);

    QJsonValue value(const QString& key) const { return values_.value(key); }
    // Null when there is none.
    QString text(const QString& key) const { return value(key).toString(); }
    void set(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

private:
    void save() const;

    QString path_;
    QJsonObject values_;
};

}  // namespace vantelo
