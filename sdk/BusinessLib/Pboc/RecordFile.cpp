#include "sdk/BusinessLib/Pboc/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr int kClosed = -1;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

int descriptor = kClosed;

}  // namespace

int file_init() {
    file_close();
    kernel().store.trans_record_num = 0;
    const std::string path = host().dataDirectory + "/a.bin";
    if (!host().dataDirectory.empty())
        descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (descriptor == kClosed || fchmod(descriptor, kOwnerOnly) != 0) {
        file_close();
        BUSINESS_LOG("Open file a.bin error!");
        return kFileError;
    }
    BUSINESS_LOG("Open file a.bin succeed!");
    return 0;
}

int file_close() {
    if (descriptor != kClosed) close(descriptor);
    descriptor = kClosed;
    return 0;
}

std::size_t file_write(std::size_t offset, ByteView data) {
    const std::size_t written = std::max<ssize_t>(0, pwrite(descriptor, data.data(), data.size(), offset));
    BUSINESS_LOG("wrote %zu bytes\n", written);
    return written;
}

Bytes file_read(std::size_t offset, std::size_t length) {
    Bytes data(length);
    data.resize(std::max<ssize_t>(0, pread(descriptor, data.data(), length, offset)));
    BUSINESS_LOG("read %zu bytes\n", data.size());
    return data;
}

}  // namespace vantelo::businesslib::pboc
