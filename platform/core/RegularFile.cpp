#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vantelo {

QString openRegularFile(QFile& file, QIODevice::OpenMode flags) {
    const QByteArray path = QFile::encodeName(file.fileName());
    struct stat status {};
    // Looked at through a link, so a link to nothing is missing too. A folder on the way that may not be searched
    // hides whether the file is there at all, which is told as the system tells it, and not as missing.
    if (::stat(path.constData(), &status) != 0) {
        const int fault = errno;
        return fault == ENOENT || fault == ENOTDIR ? QString(kNoSuchFile) : qt_error_string(fault);
    }
    if (!S_ISREG(status.st_mode)) return kNoRegularFile;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return qt_error_string(errno);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return kNoRegularFile;
    }
    return file.open(descriptor, flags | QIODevice::ReadOnly, QFile::AutoCloseHandle) ? QString() : file.errorString();
}

}  // namespace vantelo
