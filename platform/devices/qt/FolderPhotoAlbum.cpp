#include "platform/devices/qt/FolderPhotoAlbum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include "platform/core/Clock.h"
#include "platform/core/Configuration.h"
#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"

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

// Sets the mode of what a descriptor opened for its path alone leads to. Such a descriptor asks for no right on the
// entry itself, and Linux changes no mode through it, but does through its name in /proc.
bool setMode(int entry, mode_t mode) {
    return ::chmod(QByteArray("/proc/self/fd/" + QByteArray::number(entry)).constData(), mode) == 0;
}

// Opened for its path alone, following a link at the path when allowed; a umask may have made it with no right at all.
int openPath(int folder, const QByteArray& path, bool followsLink, struct stat& status) {
    const int entry = ::openat(folder, path.constData(), O_PATH | O_CLOEXEC | (followsLink ? 0 : O_NOFOLLOW));
    if (entry >= 0 && ::fstat(entry, &status) == 0) return entry;
    if (entry >= 0) ::close(entry);
    return -1;
}

// Makes a regular file in the folder owner-only. A link is left alone, and so is what it leads to, which may lie
// anywhere: the entry is opened as it is, without following a link, and changed through that, never by its name.
void narrowPhoto(int folder, const QString& name) {
    struct stat status {};
    const int entry = openPath(folder, QFile::encodeName(name), false, status);
    if (entry < 0) return;
    if (S_ISREG(status.st_mode)) setMode(entry, kOwnerOnly);
    ::close(entry);
}

// Makes the folders that are missing on the way to the album. Each is as the umask says, but open to the owner
// whatever it says, as the album could not be made in it otherwise; it is changed only when it is a folder of the
// owner's own and not a link, since another user may write in the folder above it.
bool makeFolders(const QString& path) {
    const QFileInfo found(path);
    if (found.exists()) return found.isDir();
    if (found.isSymLink() || !makeFolders(found.absolutePath())) return false;
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0777) != 0) return errno == EEXIST && QFileInfo(path).isDir();
    struct stat status {};
    const int made = openPath(AT_FDCWD, name, false, status);
    if (made < 0) return false;
    // What came to the path meanwhile is left as it is, to serve or fail as it may.
    const bool isOwn = S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
    const bool isOpen =
        !isOwn || (status.st_mode & S_IRWXU) == S_IRWXU || setMode(made, (status.st_mode & 07777) | S_IRWXU);
    ::close(made);
    return isOpen;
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
        if (!makeFolders(found.absolutePath())) return {};
        // Made no wider than the owner's; the umask may narrow it further, so its mode is set whole below.
        ::mkdir(QFile::encodeName(path).constData(), kOwnerOnlyFolder);
    }
    struct stat status {};
    const int descriptor = openPath(AT_FDCWD, QFile::encodeName(path), true, status);
    if (descriptor < 0) return {};
    if (!S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return {};
    }
    AlbumFolder made{.isThere = true};
    if (!setMode(descriptor, kOwnerOnlyFolder)) made.whyWide = qt_error_string(errno);
    if (made.whyWide.isNull() && (status.st_mode & (S_IRWXG | S_IRWXO)))
        for (const QString& photo : folder.entryList({kPhotoNames}, QDir::Files | QDir::System))
            narrowPhoto(descriptor, photo);
    ::close(descriptor);
    return made;
}

// Whether the path holds anything: a link that leads to nothing, or loops, takes its name as a file does. A name
// that cannot be looked at is tried, and its write tells why it fails.
bool isTaken(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QString unusedPath(const QDir& folder) {
    const QString stamp = Clock::now().toString("yyyyMMdd-HHmmss");
    QString path = folder.filePath(stamp + ".png");
    for (int number = 2; isTaken(path); ++number) path = folder.filePath(QString("%1-%2.png").arg(stamp).arg(number));
    return path;
}

// Null when the photo is in the folder, else why it is not. It is written whole, owner-only from its creation so that
// no one else opens it even while it is written, and takes a name that no other file has; a failure is logged unless
// the caller tells it.
QString writePhoto(const QDir& folder, const QImage& photo, bool logsFailure) {
    QBuffer png;
    if (!photo.save(&png, "PNG")) return "the photo cannot be kept as PNG";
    return writeWholeFile(unusedPath(folder), png.data(), {.replaces = false, .logsFailure = logsFailure});
}

}  // namespace

bool FolderPhotoAlbum::save(const QImage& photo) {
    const QDir folder = albumFolder();
    const AlbumFolder album = makeOwnFolder(folder);
    if (!album.isThere) return false;
    // Each photo takes a name of its own, so what a save killed midway left is never written over: the next save
    // removes it, as it may hold a card or an identity document.
    removeUnfinishedWritesIn(folder.absolutePath(), [](const QString& name) { return QDir::match(kPhotoNames, name); });
    // Told once the photo's outcome is known, and once for each path.
    const bool tellsWide = !album.whyWide.isNull() && toldWide_ != folder.absolutePath();
    const QString failure = writePhoto(folder, photo, !tellsWide);
    if (tellsWide) {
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
