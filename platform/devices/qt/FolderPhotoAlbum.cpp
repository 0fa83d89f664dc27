#include "platform/devices/qt/FolderPhotoAlbum.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/core/Clock.h"
#include "platform/core/Configuration.h"

namespace vantelo {
namespace {

const auto kAlbum = textSetting("phone/album");

// A photo of a bank card is its owner's alone, as on a phone.
constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr auto kOwnerOnlyFolder = kOwnerOnly | QFile::ExeOwner;
constexpr auto kOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
constexpr char kPhotoNames[] = "*.png";

QDir albumFolder() {
    const QString folder = kAlbum();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Vantelo" : folder;
}

// Made owner-only, or narrowed to that when it is wider, together with the photos kept in it then. The folders
// above it are left as they are.
bool makeOwnFolder(const QDir& folder) {
    const QString path = folder.absolutePath();
    if (!folder.exists()) {
        if (!QFileInfo(path).dir().mkpath(".")) return false;
        // Made no wider than the owner's; the umask may narrow it further, so its mode is set whole below.
        QDir().mkdir(path, kOwnerOnlyFolder);
    }
    const bool wasOpen = QFile::permissions(path) & kOthers;
    if (!QFileInfo(path).isDir() || !QFile::setPermissions(path, kOwnerOnlyFolder)) return false;
    if (wasOpen)
        for (const QFileInfo& photo : folder.entryInfoList({kPhotoNames}, QDir::Files))
            QFile::setPermissions(photo.filePath(), kOwnerOnly);
    return true;
}

QString unusedPath(const QDir& folder) {
    const QString stamp = Clock::now().toString("yyyyMMdd-HHmmss");
    QString name = stamp + ".png";
    for (int number = 2; folder.exists(name); ++number) name = QString("%1-%2.png").arg(stamp).arg(number);
    return folder.filePath(name);
}

}  // namespace

bool FolderPhotoAlbum::save(const QImage& photo) {
    const QDir folder = albumFolder();
    if (!makeOwnFolder(folder)) return false;
    // A temporary file is made owner-only, so the photo is open to no one else even while it is written; its mode is
    // set again for a umask that narrowed it further. It is on the disk before it has its name, which the rename
    // takes only when no other file has it.
    QTemporaryFile file(folder.filePath("XXXXXX.part"));
    if (!file.open() || !file.setPermissions(kOwnerOnly) || !photo.save(&file, "PNG") || !file.flush() ||
        ::fsync(file.handle()) != 0 || !file.rename(unusedPath(folder)))
        return false;
    file.setAutoRemove(false);
    return true;
}

}  // namespace vantelo
