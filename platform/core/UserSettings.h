#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace vantelo {

// The folder for the application's own files, open to its owner only: $VANTELO_DATA, or the user's data folder.
QString privateDataDirectory();

// What the application remembers between runs: one JSON file, rewritten atomically at each change. A change that
// cannot be saved is kept in memory and saved with the next one.
//
// The file never grows past what reading takes, whatever a server's text that is kept here. The settings alone decide,
// by the bytes that the whole file would hold as written: a change that would carry it past that is kept in memory
// for this run only, and the file keeps the key's value from before it. The changes of other keys after it are saved
// as ever, and a later change of that key that fits is saved in its place.
class UserSettings {
public:
    // A few records for each user who logged in are a few kilobytes. A file far beyond that is no settings of ours,
    // and reading it whole would cost as much memory as it is large.
    static constexpr qint64 kLargestFile = 1 << 20;

    static UserSettings& standard();

    // A file that was read and is no JSON object, or that is too large to be settings, is damaged: it is set aside as
    // "<path>.damaged", never overwritten. One that cannot be read, a path that holds no regular file (a pipe, a
    // folder, a device), and a damaged file that cannot be set aside are left as they are, and the settings live in
    // memory only, from the defaults.
    explicit UserSettings(QString path);

    QJsonValue value(const QString& key) const;
    // Null when there is none.
    QString text(const QString& key) const { return value(key).toString(); }
    void set(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

    // A JSON object of texts, by name.
    using Record = QMap<QString, QString>;
    // Sets the key to the list of the items with the record after them only if the file as written can take it, and
    // tells whether the file holds it. If it cannot take it, the key keeps the value it had and nothing of the change
    // is kept; texts alone longer than the file may be, such as a server's of megabytes, are refused before they are
    // copied. A save that fails, as on a full disk, is told too: the change is then kept, and saved with the next.
    bool setIfWritable(const QString& key, QJsonArray items, const Record& last);

private:
    // Writes the file with the key's new value if the bytes written are within the bound, and tells whether it did.
    bool write(const QString& key, const QJsonValue& value);
    void save(const QByteArray& content);

    QString path_;
    // What the file holds, or will hold once a save that failed is done.
    QJsonObject saved_;
    // The values that the file could not take, by key.
    QHash<QString, QJsonValue> unsaved_;
    bool isReadOnly_ = false;
    // Whether the last save failed, so that a run of failures is logged once.
    bool hasFailed_ = false;
};

}  // namespace vantelo
