#include "platform/core/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace vantelo {
namespace {

VANTELO_LOG(fileLog, "platform.files");

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kAnyone = kOwnerOnly | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
// As the system counts the links it follows on the way to a file.
constexpr int kMostLinks = 40;
// A new file while it is written is named ".<name>.XXXXXX.vantelo-unsaved" beside its target, the six characters
// letters or digits as mkostemps makes them. The mark at the end tells it from every other file, such as a user's
// ".settings.json.backup", so that what a write left behind is known for the writer's own.
constexpr char kUnsavedMark[] = ".vantelo-unsaved";
constexpr qsizetype kUniqueLength = 6;

// The system's words for the last failure.
QString fault() {
    return qt_error_string(errno);
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

struct Target {
    QByteArray path;
    // Null when the path can be written.
    QString failure;
    bool exists = false;
    mode_t mode = 0;
};

// Where the path leads through its links, and what is there. A link to nothing leads to a file not there yet.
Target targetOf(QByteArray path) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0)
            return errno == ENOENT ? Target{.path = path} : Target{.path = path, .failure = fault()};
        if (!S_ISLNK(status.st_mode)) {
            if (!S_ISREG(status.st_mode)) return {.path = path, .failure = kNoRegularFile};
            return {.path = path, .exists = true, .mode = static_cast<mode_t>(status.st_mode & 07777)};
        }
        QByteArray leads(status.st_size > 0 ? status.st_size + 1 : PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), leads.data(), leads.size());
        if (length < 0 || length >= leads.size()) return {.path = path, .failure = length < 0 ? fault() : kNoSuchFile};
        leads.truncate(length);
        path = leads.startsWith('/') ? leads : folderOf(path) + '/' + leads;
    }
    errno = ELOOP;
    return {.path = path, .failure = fault()};
}

// What the name itself holds, for a write that must not replace: a link is a name taken, whatever it leads to.
Target nameOf(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT ? Target{.path = path} : Target{.path = path, .failure = fault()};
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) return {.path = path, .failure = kNoRegularFile};
    return {.path = path, .exists = true, .mode = static_cast<mode_t>(status.st_mode & 07777)};
}

QByteArray nameIn(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The name of the file that the entry was to become, when the entry is a new file as the writer names its own.
std::optional<QByteArray> unsavedTarget(QByteArrayView entry) {
    const qsizetype markLength = sizeof kUnsavedMark - 1;
    const qsizetype nameLength = entry.size() - 2 - kUniqueLength - markLength;
    if (nameLength < 1 || !entry.startsWith('.') || !entry.endsWith(kUnsavedMark) || entry[1 + nameLength] != '.')
        return std::nullopt;
    const QByteArrayView unique = entry.sliced(2 + nameLength, kUniqueLength);
    if (!std::ranges::all_of(unique, [](char each) {
            return (each >= '0' && each <= '9') || (each >= 'A' && each <= 'Z') || (each >= 'a' && each <= 'z');
        }))
        return std::nullopt;
    return entry.sliced(1, nameLength).toByteArray();
}

// Removes the files that writes of the names that `isOwn` takes left in the folder when they never ended, as when the
// program was killed between making the new file and renaming it. A writer holds a lock on its file for as long as it
// writes, so a file that is locked is another write under way and is left alone; so is every file that is not a
// regular file of this user's, named as the writer names its own.
void removeUnsaved(const QByteArray& folder, const std::function<bool(const QByteArray& name)>& isOwn) {
    DIR* const entries = ::opendir(folder.constData());
    if (entries == nullptr) return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<QByteArray> target = unsavedTarget(entry->d_name);
        if (!target || !isOwn(*target)) continue;
        const int descriptor =
            ::openat(::dirfd(entries), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) continue;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
        ::close(descriptor);
    }
    ::closedir(entries);
}

void removeUnsaved(const QByteArray& folder, const QByteArray& name) {
    removeUnsaved(folder, [&](const QByteArray& each) { return each == name; });
}

// Makes the new file beside the target, locked for as long as its descriptor is open, and gives that descriptor. A
// write of the same name that removed it between its making and its lock has it made again.
int makeUnsaved(const QByteArray& folder, const QByteArray& name, QByteArray& made) {
    for (;;) {
        made = folder + "/." + name + '.' + QByteArray(kUniqueLength, 'X') + kUnsavedMark;
        const int descriptor = ::mkostemps(made.data(), sizeof kUnsavedMark - 1, O_CLOEXEC);
        if (descriptor < 0) return -1;
        // A file system without locks keeps what a killed write left, as the lock that it cannot take is never freed.
        ::flock(descriptor, LOCK_EX);
        struct stat status {};
        if (::fstat(descriptor, &status) != 0 || status.st_nlink > 0) return descriptor;
        ::close(descriptor);
    }
}

// Read without changing it, which umask() alone cannot do while other threads make files.
mode_t currentUmask() {
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) return static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
    return S_IWGRP | S_IWOTH;
}

bool writeAll(int descriptor, QByteArrayView content) {
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t count = ::write(descriptor, content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            if (count == 0) errno = EIO;
            return false;
        }
        done += count;
    }
    return true;
}

// Gives the new file the target's name: over the file there, or only where there is none.
bool rename(const QByteArray& from, const QByteArray& to, bool replaces) {
    if (replaces) return ::rename(from.constData(), to.constData()) == 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    // A file system that cannot rename so can still link a name that is free.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.constData(), to.constData()) != 0) return false;
    ::unlink(from.constData());
    return true;
}

struct Outcome {
    // Null when the target holds the content.
    QString failure;
    // Whether the target holds it all the same, though it may not outlast a loss of power.
    bool isRenamed = false;
};

// Writes the new file beside the target and renames it over.
Outcome write(const Target& target, QByteArrayView content, const WholeFileWrite& how) {
    if (!target.failure.isNull()) return {target.failure};
    if (target.exists && !how.replaces) {
        errno = EEXIST;
        return {fault()};
    }
    const QByteArray folder = folderOf(target.path);
    const QByteArray name = nameIn(target.path);
    removeUnsaved(folder, name);
    // Hidden, and made owner-only, so that no one else opens it while it is written.
    QByteArray made;
    const int descriptor = makeUnsaved(folder, name, made);
    if (descriptor < 0) return {fault()};
    // Holds the lock until the file has its name, though the descriptor that wrote it is closed before.
    const int keeper = ::dup(descriptor);
    if (keeper < 0) {
        const QString failure = fault();
        ::unlink(made.constData());
        ::close(descriptor);
        return {failure};
    }
    const mode_t mode = how.access == FileAccess::OwnerOnly ? kOwnerOnly
                        : target.exists                     ? target.mode
                                                            : kAnyone & ~currentUmask();
    const bool isWritten = writeAll(descriptor, content) && ::fchmod(descriptor, mode) == 0 && ::fsync(descriptor) == 0;
    QString failure = isWritten ? QString() : fault();
    // A file system may tell a failed write only as the file is closed.
    if (::close(descriptor) != 0 && failure.isNull()) failure = fault();
    if (failure.isNull() && !rename(made, target.path, how.replaces)) failure = fault();
    if (!failure.isNull()) ::unlink(made.constData());
    ::close(keeper);
    if (!failure.isNull()) return {failure};
    // The rename is on the disk only once the folder is; a file system that cannot sync a folder keeps it anyway.
    const int folderDescriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool isSynced = folderDescriptor >= 0 && (::fsync(folderDescriptor) == 0 || errno == EINVAL);
    const Outcome outcome{isSynced ? QString() : fault(), true};
    if (folderDescriptor >= 0) ::close(folderDescriptor);
    return outcome;
}

}  // namespace

void removeUnfinishedWrites(const QString& path) {
    const Target target = targetOf(QFile::encodeName(path));
    if (target.failure.isNull()) removeUnsaved(folderOf(target.path), nameIn(target.path));
}

void removeUnfinishedWritesIn(const QString& folder, const std::function<bool(const QString& name)>& isOwn) {
    removeUnsaved(QFile::encodeName(folder), [&](const QByteArray& name) { return isOwn(QFile::decodeName(name)); });
}

QString writeWholeFile(const QString& path, QByteArrayView content, const WholeFileWrite& how) {
    const QByteArray name = QFile::encodeName(path);
    const Outcome outcome = write(how.replaces ? targetOf(name) : nameOf(name), content, how);
    if (!outcome.failure.isNull() && how.logsFailure)
        qCWarning(fileLog).noquote() << "The file" << path
                                     << (outcome.isRenamed ? "is written, but its folder could not be synced:"
                                                           : "is not written, and keeps what it held:")
                                     << outcome.failure;
    return outcome.failure;
}

}  // namespace vantelo
