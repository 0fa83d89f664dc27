#include "platform/core/UserSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
constexpr char kNoFile[] = "it is no regular file";

// A pipe or a device at the path could keep a reader waiting for good, and opening one may itself wait. So the path is
// looked at before it is opened, opened without waiting, and looked at again, in case it was swapped in between.
// Null when the file is open, else why it is not.
QString openRegularFile(QFile& file) {
    if (!QFileInfo(file.fileName()).isFile()) return kNoFile;
    const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return qt_error_string(errno);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return kNoFile;
    }
    return file.open(descriptor, QIODevice::ReadOnly, QFile::AutoCloseHandle) ? QString() : file.errorString();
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
    if (!QFileInfo::exists(path_)) return;
    QFile file(path_);
    const QString unopened = openRegularFile(file);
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
    // A JSON object keeps the bytes of every text it replaces for as long as it lives, so a change makes a new one.
    QJsonObject values;
    for (auto each = values_.constBegin(); each != values_.constEnd(); ++each)
        if (each.key() != key) values.insert(each.key(), each.value());
    if (!value.isUndefined()) values.insert(key, value);
    values_ = std::move(values);
    save();
}

void UserSettings::remove(const QString& key) {
    set(key, QJsonValue::Undefined);
}

void UserSettings::save() {
    if (isReadOnly_) return;
    // What came to the path since it was read is left as it is too; a save would write through a link to a device.
    const QFileInfo found(path_);
    const bool isNoFile = found.exists() && !found.isFile();
    QSaveFile file(path_);
    const bool isSaved = !isNoFile && file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerOnly) &&
                         file.write(QJsonDocument(values_).toJson()) >= 0 && file.commit();
    if (!isSaved && !hasFailed_)
        qCWarning(logSettings) << "The user settings could not be saved, and are kept until the next change:"
                               << (isNoFile ? QString(kNoFile) : file.errorString());
    hasFailed_ = !isSaved;
}

}  // namespace vantelo
