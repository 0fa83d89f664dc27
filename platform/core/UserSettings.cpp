#include "platform/core/UserSettings.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Shared.h"

namespace vantelo {
namespace {

VANTELO_LOG(logSettings, "platform.settings");

constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// No more than the file would take of the value: each character of its texts is at least a byte of UTF-8. It tells a
// value far too large, such as a server's text of megabytes, without writing it all out.
qint64 leastBytes(const UserSettings::Record& record) {
    qint64 bytes = 0;
    for (auto each = record.constBegin(); each != record.constEnd(); ++each) bytes += each.key().size() + each->size();
    return bytes;
}

qint64 leastBytes(const QJsonValue& value) {
    qint64 bytes = 0;
    if (value.isString()) return value.toString().size();
    if (value.isArray())
        for (const QJsonValue& each : value.toArray()) bytes += leastBytes(each);
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto each = object.constBegin(); each != object.constEnd(); ++each)
            bytes += each.key().size() + leastBytes(each.value());
    }
    return bytes;
}

QJsonObject objectOf(const UserSettings::Record& record) {
    QJsonObject object;
    for (auto each = record.constBegin(); each != record.constEnd(); ++each) object.insert(each.key(), *each);
    return object;
}

}  // namespace

QString privateDataDirectory() {
    const QString path =
        qEnvironmentVariable("VANTELO_DATA", QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!QDir(path).exists() && QDir().mkpath(path)) QFile::setPermissions(path, kOwnerOnly | QFile::ExeOwner);
    return path;
}

UserSettings& UserSettings::standard() {
    static Shared<UserSettings> settings([] { return new UserSettings(privateDataDirectory() + "/settings.json"); });
    return *settings;
}

UserSettings::UserSettings(QString path) : path_(std::move(path)) {
    QFile file(path_);
    const QString unopened = openRegularFile(file);
    // A file that a folder on the way hides may be there, and is as unreadable as one that is: it is never saved over.
    if (unopened == kNoSuchFile) return;
    // One byte more than the bound tells a file that is too large, without reading the rest of it.
    const QByteArray content = unopened.isNull() ? file.read(kLargestFile + 1) : QByteArray();
    if (!unopened.isNull() || file.error() != QFile::NoError) {
        isReadOnly_ = true;
        qCWarning(logSettings) << "The user settings cannot be read, and are kept in memory only:"
                               << (unopened.isNull() ? file.errorString() : unopened);
        return;
    }
    file.close();
    // Opened by its descriptor, the file forgot its name.
    file.setFileName(path_);
    const bool isTooLarge = content.size() > kLargestFile;
    if (!isTooLarge) {
        const QJsonDocument document = QJsonDocument::fromJson(content);
        if (document.isObject()) {
            saved_ = document.object();
            return;
        }
    }

    const char* const fault = isTooLarge ? "too large" : "damaged";
    QString aside = path_ + ".damaged";
    while (QFile::exists(aside)) aside += '~';
    if (file.rename(aside)) {
        qCWarning(logSettings) << "The user settings were" << fault << "and are kept as" << aside;
        return;
    }
    // Saving would write over the only copy, so the file stays as it is, like one that cannot be read.
    isReadOnly_ = true;
    qCWarning(logSettings) << "The user settings are" << fault
                           << "but cannot be set aside, so they are left as they are and kept in memory only:"
                           << file.errorString();
}

QJsonValue UserSettings::value(const QString& key) const {
    if (const auto record = unsavedRecords_.constFind(key); record != unsavedRecords_.constEnd())
        return objectOf(*record);
    const auto unsaved = unsaved_.constFind(key);
    return unsaved != unsaved_.constEnd() ? *unsaved : saved_.value(key);
}

std::optional<UserSettings::Record> UserSettings::record(const QString& key) const {
    const auto record = unsavedRecords_.constFind(key);
    return record != unsavedRecords_.constEnd() ? *record : recordOf(value(key));
}

std::optional<UserSettings::Record> UserSettings::recordOf(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    Record record;
    for (auto each = object.constBegin(); each != object.constEnd(); ++each)
        record.insert(each.key(), each->toString());
    return record;
}

void UserSettings::setRecord(const QString& key, const Record& record) {
    if (this->record(key) == record) return;
    if (leastBytes(record) <= kLargestFile) return set(key, objectOf(record));
    unsaved_.remove(key);
    unsavedRecords_.insert(key, record);
    tellKeptForThisRun(key);
}

void UserSettings::set(const QString& key, const QJsonValue& value) {
    if (!unsavedRecords_.remove(key) && this->value(key) == value) return;
    if (leastBytes(value) > kLargestFile) return keepForThisRun(key, value);
    // A JSON object keeps the bytes of every text it replaces for as long as it lives, so a change makes a new one.
    QJsonObject values;
    for (auto each = saved_.constBegin(); each != saved_.constEnd(); ++each)
        if (each.key() != key) values.insert(each.key(), each.value());
    if (!value.isUndefined()) values.insert(key, value);
    // Measured on the very bytes that would be written, since they are what the next start reads.
    const QByteArray content = QJsonDocument(values).toJson();
    if (content.size() > kLargestFile) return keepForThisRun(key, value);
    unsaved_.remove(key);
    saved_ = std::move(values);
    save(content);
}

void UserSettings::keepForThisRun(const QString& key, const QJsonValue& value) {
    unsaved_.insert(key, value);
    tellKeptForThisRun(key);
}

void UserSettings::tellKeptForThisRun(const QString& key) {
    qCWarning(logSettings).noquote() << "The change of" << key
                                     << "is kept for this run only: the user settings would grow past what the next "
                                        "start reads";
}

void UserSettings::remove(const QString& key) {
    set(key, QJsonValue::Undefined);
}

void UserSettings::save(const QByteArray& content) {
    if (isReadOnly_) return;
    // What came to the path since it was read is left as it is too; a save would write through a link to a device.
    const QFileInfo found(path_);
    const bool isNoFile = found.exists() && !found.isFile();
    QSaveFile file(path_);
    const bool isSaved = !isNoFile && file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerOnly) &&
                         file.write(content) == content.size() && file.commit();
    if (!isSaved && !hasFailed_)
        qCWarning(logSettings) << "The user settings could not be saved, and are kept until the next change:"
                               << (isNoFile ? QString(kNoRegularFile) : file.errorString());
    hasFailed_ = !isSaved;
}

}  // namespace vantelo
