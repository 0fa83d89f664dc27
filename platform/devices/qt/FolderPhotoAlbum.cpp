#include "platform/devices/qt/FolderPhotoAlbum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/core/Clock.h"
#include "platform/core/Configuration.h"
#include "platform/core/Log.h"

namespace vantelo {
namespace {

VANTELO_LOG(albumLog, "album");

const auto kAlbum = textSetting("phone/album");

// A photo of a bank card is its owner's alone, as on a phone.
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kOwnerOnlyFolder = S_IRWXU;
constexpr char kPhotoNames[] = "*.png";

QDir albumFolder() {
    const QString folder = kAlbum();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Vantelo" : folder;
}

// Makes a regular file in the folder owner-only. A link is left alone, and so is what it leads to, which may lie
// anywhere: the entry is opened as it is, without following a link, and changed through that, never by its name.
void narrowPhoto(int folder, const QString& name) {
    const int entry = ::openat(folder, QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0) return;
    struct stat status {};
    // Linux changes no mode through a descriptor opened only for its path, but does through its name in /proc.
    if (::fstat(entry, &status) == 0 && S_ISREG(status.st_mode))
        ::chmod(QByteArray("/proc/self/fd/" + QByteArray::number(entry)).constData(), kOwnerOnly);
    ::close(entry);
}

struct AlbumFolder {
    bool isThere = false;
    // Why its own mode was left as it was; null when it is the owner's alone.
    QString whyWide;
};

// Made owner-only, or narrowed to that when it is wider, together with the photos kept in it then. The folders
// above it are left as they are. The album's path is the merchant's own setting, so a link there leads to the album,
// which is narrowed as a folder at the path would be; links in the album are never followed. A folder whose mode
// cannot be changed, such as one of another owner, is left as it is with what it holds, and still takes photos, each
// owner-only from its creation.
AlbumFolder makeOwnFolder(const QDir& folder) {
    const QString path = folder.absolutePath();
    const QFileInfo found(path);
    if (!found.exists() && !found.isSymLink()) {
        if (!found.dir().mkpath(".")) return {};
        // Made no wider than the owner's; the umask may narrow it further, so its mode is set whole below.
        ::mkdir(QFile::encodeName(path).constData(), kOwnerOnlyFolder);
    }
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return {};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return {};
    }
    AlbumFolder made{.isThere = true};
    if (::fchmod(descriptor, kOwnerOnlyFolder) != 0) made.whyWide = qt_error_string(errno);
    if (made.whyWide.isNull() && (status.st_mode & (S_IRWXG | S_IRWXO)))
        for (const QString& photo : folder.entryList({kPhotoNames}, QDir::Files | QDir::System))
            narrowPhoto(descriptor, photo);
    ::close(descriptor);
    return made;
}

QString unusedPath(const QDir& folder) {
    const QString stamp = Clock::now().toString("yyyyMMdd-HHmmss");
    QString name = stamp + ".png";
    for (int number = 2; folder.exists(name); ++number) name = QString("%1-%2.png").arg(stamp).arg(number);
    return folder.filePath(name);
}

// Null when the photo is in the folder, else why it is not. A temporary file is made owner-only, so the photo is open
// to no one else even while it is written; its mode is set again for a umask that narrowed it further. It is on the
// disk before it has its name, which the rename takes only when no other file has it.
QString writePhoto(const QDir& folder, const QImage& photo) {
    QTemporaryFile file(folder.filePath("XXXXXX.part"));
    if (!file.open()) return file.errorString();
    if (::fchmod(file.handle(), kOwnerOnly) != 0) return qt_error_string(errno);
    if (!photo.save(&file, "PNG") || !file.flush()) return file.errorString();
    if (::fsync(file.handle()) != 0) return qt_error_string(errno);
    if (!file.rename(unusedPath(folder))) return file.errorString();
    file.setAutoRemove(false);
    return {};
}

}  // namespace

bool FolderPhotoAlbum::save(const QImage& photo) {
    const QDir folder = albumFolder();
    const AlbumFolder album = makeOwnFolder(folder);
    if (!album.isThere) return false;
    const QString failure = writePhoto(folder, photo);
    // Told once the photo's outcome is known, and once for each path.
    if (!album.whyWide.isNull() && toldWide_ != folder.absolutePath()) {
        toldWide_ = folder.absolutePath();
        const QString outcome = failure.isNull() ? QString("the photo saved in it is the owner's alone")
                                                 : QString("the photo could not be saved in it (%1)").arg(failure);
        qCWarning(albumLog).noquote() << QString(
                                             "The album %1 is left as it was, as its mode cannot be changed (%2); %3")
                                             .arg(toldWide_, album.whyWide, outcome);
    }
    return failure.isNull();
}

}  // namespace vantelo
