#include "tests/support/RefusedWrites.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "tests/support/LogCapture.h"

namespace vantelo {
namespace {

constexpr int kLongestRun = 20'000;

// The sizes a write that would reach the given size is refused at.
std::vector<qint64> refusals(qint64 size) {
    return {0, 3, size / 2};
}

struct Kept {
    QByteArray content;
    QFile::Permissions mode;
};

// A link is kept as where it leads, and what is no regular file by its kind alone: a pipe is never opened.
QHash<QString, Kept> contentsOf(const QString& folder) {
    QHash<QString, Kept> files;
    for (const QFileInfo& each : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(each.filePath());
        if (each.isSymLink())
            files.insert(each.fileName(), {"link to " + QFile::encodeName(each.symLinkTarget()), {}});
        else if (!each.isFile())
            files.insert(each.fileName(), {"no regular file", {}});
        else if (file.open(QIODevice::ReadOnly))
            files.insert(each.fileName(), {file.readAll(), file.permissions()});
    }
    return files;
}

void restore(const QString& folder, const QHash<QString, Kept>& files) {
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!files.contains(name)) QFile::remove(folder + '/' + name);
    for (auto each = files.constBegin(); each != files.constEnd(); ++each) {
        if (QFileInfo(folder + '/' + each.key()).isSymLink()) continue;
        QFile file(folder + '/' + each.key());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(each->content);
        file.setPermissions(each->mode);
    }
}

// The sizes of the files that are new or changed since.
QList<qint64> writtenSince(const QHash<QString, Kept>& before, const QString& folder) {
    QList<qint64> sizes;
    const QHash<QString, Kept> after = contentsOf(folder);
    for (auto each = after.constBegin(); each != after.constEnd(); ++each)
        if (!before.contains(each.key()) || before[each.key()].content != each->content) sizes << each->content.size();
    return sizes;
}

// Runs the work in a child process once the preparation there succeeded. The child tells "1" or "0" for the work's
// outcome, or "-" when it could not be prepared, and then what it logged.
LimitedRun inChild(const std::function<bool()>& prepare, const std::function<bool()>& work) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        QByteArray said = "-";
        if (prepare()) {
            const LogCapture log;
            said = work() ? "1" : "0";
            said += log.text().toUtf8();
        }
        for (qsizetype done = 0; done < said.size();) {
            const ssize_t count = ::write(ends[1], said.constData() + done, said.size() - done);
            if (count <= 0) break;
            done += count;
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray said;
    pollfd end{.fd = ends[0], .events = POLLIN};
    LimitedRun run{.ended = true};
    char chunk[4096];
    while (true) {
        if (::poll(&end, 1, kLongestRun) <= 0) {
            ::kill(child, SIGKILL);
            run.ended = false;
            break;
        }
        const ssize_t count = ::read(ends[0], chunk, sizeof chunk);
        if (count <= 0) break;
        said.append(chunk, count);
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.ended = run.ended && WIFEXITED(status) && !said.isEmpty();
    run.isPrepared = !said.startsWith('-');
    run.succeeded = said.startsWith('1');
    run.log = QString::fromUtf8(said.mid(1));
    return run;
}

}  // namespace

LimitedRun underFileSizeLimit(qint64 bytes, const std::function<bool()>& work) {
    const auto limit = [bytes] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    return inChild(limit, work);
}

namespace {

bool writeTo(const char* path, const QByteArray& line) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(line) == line.size();
}

// Mounts of the calling process's own, which others do not see. Root has the right to make them; another user gains it
// in a user namespace of its own, where the kernel allows one, as its own user and group still.
bool ownMounts() {
    if (::geteuid() == 0) return ::unshare(CLONE_NEWNS) == 0;
    const QByteArray user = QByteArray::number(::geteuid()), group = QByteArray::number(::getegid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeTo("/proc/self/setgroups", "deny") &&
           writeTo("/proc/self/uid_map", user + ' ' + user + " 1") &&
           writeTo("/proc/self/gid_map", group + ' ' + group + " 1");
}

}  // namespace

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArchitecture = 0;
#endif

// A disk of so many bytes at the folder, kept by a thread of the child that writes for it: each write of the child's
// other threads, and of those they start, is handed to that thread, which lets it through where its file is outside
// the folder, and else writes what the space left holds, in pages of 4 KB as a memory disk counts them, and refuses
// the rest with ENOSPC. It needs neither root nor mounts of one's own, only a kernel of 5.5 or later.
class KeptDisk {
public:
    KeptDisk(const QString& folder, qint64 bytes)
        : folder_(QFile::encodeName(QDir(folder).canonicalPath())), bytes_(bytes) {}

    bool start() {
        if (kArchitecture == 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
        // The keeper begins before the filter, which then holds only the threads that write, and waits for its
        // listener, which it is told without a write.
        std::thread([this] {
            listener_.wait(-1);
            if (listener_ >= 0) keep(listener_);
        }).detach();
        const std::uint32_t writes[] = {SYS_write, SYS_pwrite64, SYS_writev, SYS_pwritev, SYS_pwritev2, SYS_fallocate};
        std::vector<sock_filter> program{
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        };
        for (const std::uint32_t each : writes) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, each, 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
        }
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        const int listener =
            int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
        listener_ = std::max(listener, -2);
        listener_.notify_one();
        return listener >= 0;
    }

private:
    static constexpr qint64 kPage = 4096;

    static qint64 pages(qint64 size) { return (size + kPage - 1) / kPage * kPage; }

    // What the folder's files take, in pages; the keeper calls nothing that may wait on the threads it holds.
    qint64 used() const {
        const int folder = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY);
        if (folder < 0) return bytes_;
        qint64 taken = 0;
        alignas(dirent64) char entries[4096];
        for (long count; (count = ::syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0;) {
            for (long at = 0; at < count;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                struct stat status {};
                if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
                    taken += pages(status.st_size);
                at += entry->d_reclen;
            }
        }
        ::close(folder);
        return taken;
    }

    bool isInFolder(int file) const {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", file);
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        if (length <= folder_.size()) return false;
        return std::equal(folder_.cbegin(), folder_.cend(), target) && target[folder_.size()] == '/';
    }

    // How many of the bytes written at the offset the space left holds.
    qint64 held(int file, qint64 offset, qint64 count) const {
        struct stat status {};
        if (::fstat(file, &status) != 0 || offset + count <= status.st_size) return count;
        const qint64 limit = pages(status.st_size) + std::max<qint64>(0, bytes_ - used());
        return std::clamp<qint64>(limit - offset, 0, count);
    }

    void keep(int listener) {
        seccomp_notif_sizes sizes{};
        if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0) return;
        std::vector<char> asked(std::max<std::size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
        std::vector<char> answered(std::max<std::size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)));
        auto* call = reinterpret_cast<seccomp_notif*>(asked.data());
        auto* answer = reinterpret_cast<seccomp_notif_resp*>(answered.data());
        while (true) {
            std::fill(asked.begin(), asked.end(), 0);
            if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, call) != 0) {
                if (errno == EINTR || errno == ENOENT) continue;
                return;
            }
            std::fill(answered.begin(), answered.end(), 0);
            answer->id = call->id;
            const int file = int(call->data.args[0]);
            if (!isInFolder(file)) {
                answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            } else {
                const auto done = write(file, call->data);
                if (done < 0)
                    answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
                else if (done == 0 && wanted(call->data) > 0)
                    answer->error = -ENOSPC;
                else
                    answer->val = done;
            }
            ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, answer);
        }
    }

    static qint64 wanted(const seccomp_data& call) {
        if (call.nr == SYS_write || call.nr == SYS_pwrite64) return qint64(call.args[2]);
        if (call.nr == SYS_fallocate) return qint64(call.args[3]);
        qint64 total = 0;
        const auto* parts = reinterpret_cast<const iovec*>(call.args[1]);
        for (std::uint64_t each = 0; each < call.args[2]; ++each) total += qint64(parts[each].iov_len);
        return total;
    }

    // Writes what the space left holds, as the call asked, in the writer's stead; -1 where it asks for what the
    // kernel does as well as the keeper, which then lets it through: a write that the space holds whole.
    qint64 write(int file, const seccomp_data& call) const {
        const bool isAt = call.nr == SYS_pwrite64 || call.nr == SYS_pwritev || call.nr == SYS_pwritev2;
        const qint64 offset = call.nr == SYS_fallocate ? qint64(call.args[2])
                              : isAt                   ? qint64(call.args[3])
                                                       : ::lseek(file, 0, SEEK_CUR);
        const qint64 count = wanted(call);
        if (offset < 0) return -1;
        const qint64 room = held(file, offset, count);
        if (room == count) return -1;
        if (room == 0 || call.nr == SYS_fallocate) return 0;
        // Gathered where the call gave parts; the memory is the child's own.
        QByteArray bytes;
        if (call.nr == SYS_write || call.nr == SYS_pwrite64) {
            bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(call.args[1]), room);
        } else {
            const auto* parts = reinterpret_cast<const iovec*>(call.args[1]);
            for (std::uint64_t each = 0; each < call.args[2] && bytes.size() < room; ++each)
                bytes.append(static_cast<const char*>(parts[each].iov_base),
                             std::min<qint64>(qint64(parts[each].iov_len), room - bytes.size()));
        }
        const ssize_t done =
            isAt ? ::pwrite(file, bytes.constData(), room, offset) : ::write(file, bytes.constData(), room);
        return done < 0 ? 0 : done;
    }

    QByteArray folder_;
    qint64 bytes_;
    // The filter's listener once it is made, or -2 where it could not be.
    std::atomic<int> listener_ = -1;
};

}  // namespace

LimitedRun onSmallDisk(const QString& folder, qint64 bytes, SmallDisk kind, const std::function<bool()>& work) {
    const auto prepare = [&] {
        // The keeper lasts as long as the child, which ends without undoing anything.
        if (kind == SmallDisk::Kept) return (new KeptDisk(folder, bytes))->start();
        const QByteArray options = "size=" + QByteArray::number(bytes);
        return ownMounts() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    };
    return inChild(prepare, work);
}

QStringList filesOf(const QString& folder) {
    QStringList files;
    const QHash<QString, Kept> contents = contentsOf(folder);
    for (auto each = contents.constBegin(); each != contents.constEnd(); ++each) {
        const QString hash = QCryptographicHash::hash(each->content, QCryptographicHash::Sha256).toHex().left(16);
        files << QString("%1: %2 bytes, %3, mode %4")
                     .arg(each.key())
                     .arg(each->content.size())
                     .arg(hash)
                     .arg(int(each->mode), 0, 16);
    }
    files.sort();
    return files;
}

void expectRefusedWritesKeepTheFolder(const QString& folder, const QString& logged, const std::function<bool()>& write,
                                      const QString& secret) {
    const QHash<QString, Kept> before = contentsOf(folder);
    const QStringList kept = filesOf(folder);
    // How much it writes, learnt from a write that is let through, and undone.
    const LimitedRun free = underFileSizeLimit(RLIM_INFINITY, write);
    ASSERT_TRUE(free.ended && free.succeeded) << free.log.toStdString();
    const QList<qint64> written = writtenSince(before, folder);
    ASSERT_EQ(written.size(), 1) << filesOf(folder).join('\n').toStdString();
    const qint64 size = written.front();
    ASSERT_GT(size, 3);
    restore(folder, before);
    ASSERT_EQ(filesOf(folder), kept);

    for (const qint64 bound : refusals(size)) {
        SCOPED_TRACE(testing::Message() << "refused past " << bound << " of " << size << " bytes");
        const LimitedRun run = underFileSizeLimit(bound, write);
        EXPECT_TRUE(run.ended);
        EXPECT_FALSE(run.succeeded);
        EXPECT_EQ(filesOf(folder), kept);
        EXPECT_EQ(run.log.count(logged), 1) << run.log.toStdString();
        EXPECT_TRUE(secret.isEmpty() || !run.log.contains(secret)) << run.log.toStdString();
    }

    EXPECT_TRUE(write());
    EXPECT_EQ(writtenSince(before, folder), QList<qint64>{size}) << filesOf(folder).join('\n').toStdString();
}

}  // namespace vantelo
