#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

namespace vantelo {

QString openRegularFile(QFile& file, QIODevice::OpenMode flags) {
    const QFileInfo found(file.fileName());
    if (!found.exists()) return kNoSuchFile;
    if (!found.isFile()) return kNoRegularFile;
    const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return qt_error_string(errno);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return kNoRegularFile;
    }
    return file.open(descriptor, flags | QIODevice::ReadOnly, QFile::AutoCloseHandle) ? QString() : file.errorString();
}

}  // namespace vantelo
