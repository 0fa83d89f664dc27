#include "platform/core/UserSettings.h"

#include <QDir>
#include <QJsonDocument>
#include <QStandardPaths>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Shared.h"
#include "platform/core/WholeFile.h"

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
    // A save killed midway left its new file beside the settings, with the merchant's data in it.
    removeUnfinishedWrites(path_);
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
    const auto unsaved = unsaved_.constFind(key);
    return unsaved != unsaved_.constEnd() ? *unsaved : saved_.value(key);
}

void UserSettings::set(const QString& key, const QJsonValue& value) {
    if (this->value(key) == value || write(key, value)) return;
    unsaved_.insert(key, value);
    qCWarning(logSettings).noquote() << "The change of" << key
                                     << "is kept for this run only: the user settings would grow past what the next "
                                        "start reads";
}

bool UserSettings::setIfWritable(const QString& key, QJsonArray items, const Record& last) {
    if (leastBytes(items) + leastBytes(last) <= kLargestFile) {
        items.append(objectOf(last));
        // A save that failed keeps the change, to be saved with the next, but the file does not hold it yet.
        if ((!unsaved_.contains(key) && saved_.value(key) == items) || write(key, items)) return !hasFailed_;
    }
    qCWarning(logSettings).noquote() << "The change of" << key
                                     << "is not written: the user settings would grow past what the next start reads";
    return false;
}

bool UserSettings::write(const QString& key, const QJsonValue& value) {
    if (leastBytes(value) > kLargestFile) return false;
    // A JSON object keeps the bytes of every text it replaces for as long as it lives, so a change makes a new one.
    QJsonObject values;
    for (auto each = saved_.constBegin(); each != saved_.constEnd(); ++each)
        if (each.key() != key) values.insert(each.key(), each.value());
    if (!value.isUndefined()) values.insert(key, value);
    // Measured on the very bytes that would be written, since they are what the next start reads.
    const QByteArray content = QJsonDocument(values).toJson();
    if (content.size() > kLargestFile) return false;
    unsaved_.remove(key);
    saved_ = std::move(values);
    save(content);
    return true;
}

void UserSettings::remove(const QString& key) {
    set(key, QJsonValue::Undefined);
}

void UserSettings::save(const QByteArray& content) {
    if (isReadOnly_) return;
    // A run of failures is told once, here, in the settings' own words.
    const QString failure = writeWholeFile(path_, content, {.logsFailure = false});
    if (!failure.isNull() && !hasFailed_)
        qCWarning(logSettings) << "The user settings could not be saved, and are kept until the next change:"
                               << failure;
    hasFailed_ = !failure.isNull();
}

}  // namespace vantelo
