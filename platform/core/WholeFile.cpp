#include "platform/core/WholeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace vantelo {
namespace {

VANTELO_LOG(fileLog, "platform.files");

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kAnyone = kOwnerOnly | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
// As the system counts the links it follows on the way to a file.
constexpr int kMostLinks = 40;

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
    const qsizetype slash = target.path.lastIndexOf('/');
    // Hidden, and made owner-only, so that no one else opens it while it is written.
    QByteArray made = folder + "/." + target.path.mid(slash + 1) + ".XXXXXX";
    const int descriptor = ::mkostemp(made.data(), O_CLOEXEC);
    if (descriptor < 0) return {fault()};
    const mode_t mode = how.access == FileAccess::OwnerOnly ? kOwnerOnly
                        : target.exists                     ? target.mode
                                                            : kAnyone & ~currentUmask();
    const bool isWritten = writeAll(descriptor, content) && ::fchmod(descriptor, mode) == 0 && ::fsync(descriptor) == 0;
    QString failure = isWritten ? QString() : fault();
    // A file system may tell a failed write only as the file is closed.
    if (::close(descriptor) != 0 && failure.isNull()) failure = fault();
    if (failure.isNull() && !rename(made, target.path, how.replaces)) failure = fault();
    if (!failure.isNull()) {
        ::unlink(made.constData());
        return {failure};
    }
    // The rename is on the disk only once the folder is; a file system that cannot sync a folder keeps it anyway.
    const int folderDescriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool isSynced = folderDescriptor >= 0 && (::fsync(folderDescriptor) == 0 || errno == EINVAL);
    const Outcome outcome{isSynced ? QString() : fault(), true};
    if (folderDescriptor >= 0) ::close(folderDescriptor);
    return outcome;
}

}  // namespace

QString writeWholeFile(const QString& path, QByteArrayView content, const WholeFileWrite& how) {
    const Outcome outcome = write(targetOf(QFile::encodeName(path)), content, how);
    if (!outcome.failure.isNull() && how.logsFailure)
        qCWarning(fileLog).noquote() << "The file" << path
                                     << (outcome.isRenamed ? "is written, but its folder could not be synced:"
                                                           : "is not written, and keeps what it held:")
                                     << outcome.failure;
    return outcome.failure;
}

}  // namespace vantelo
