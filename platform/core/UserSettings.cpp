#include "platform/core/UserSettings.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/core/Log.h"
#include "platform/core/Shared.h"

namespace vantelo {
namespace {

VANTELO_LOG(logSettings, "platform.settings");

constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
// A few records for each user who logged in are a few kilobytes. A file far beyond that is no settings of ours, and
// reading it whole would cost as much memory as it is large.
constexpr qint64 kLargestFile = 1 << 20;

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
    if (!file.exists()) return;
    // One byte more than the bound tells a file that is too large, without reading the rest of it.
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.read(kLargestFile + 1) : QByteArray();
    if (!file.isOpen() || file.error() != QFile::NoError) {
        isReadOnly_ = true;
        qCWarning(logSettings) << "The user settings cannot be read, and are kept in memory only:"
                               << file.errorString();
        return;
    }
    file.close();
    const bool isTooLarge = content.size() > kLargestFile;
    if (!isTooLarge) {
        const QJsonDocument document = QJsonDocument::fromJson(content);
        if (document.isObject()) {
            values_ = document.object();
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

void UserSettings::set(const QString& key, const QJsonValue& value) {
    if (values_.value(key) == value) return;
    values_.insert(key, value);
    save();
}

void UserSettings::remove(const QString& key) {
    set(key, QJsonValue::Undefined);
}

void UserSettings::save() {
    if (isReadOnly_) return;
    QSaveFile file(path_);
    const bool isSaved = file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerOnly) &&
                         file.write(QJsonDocument(values_).toJson()) >= 0 && file.commit();
    if (!isSaved && !hasFailed_)
        qCWarning(logSettings) << "The user settings could not be saved, and are kept until the next change:"
                               << file.errorString();
    hasFailed_ = !isSaved;
}

}  // namespace vantelo
