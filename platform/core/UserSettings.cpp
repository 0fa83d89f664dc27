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
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!file.isOpen() || file.error() != QFile::NoError) {
        isReadOnly_ = true;
        qCWarning(logSettings) << "The user settings cannot be read, and are kept in memory only:"
                               << file.errorString();
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(content);
    values_ = document.object();
    if (document.isObject()) return;

    QString aside = path_ + ".damaged";
    while (QFile::exists(aside)) aside += '~';
    file.rename(aside);
    qCWarning(logSettings) << "The user settings were damaged and are kept as" << aside;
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
