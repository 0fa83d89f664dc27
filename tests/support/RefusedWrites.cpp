#include "tests/support/RefusedWrites.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

LimitedRun onSmallDisk(const QString& folder, qint64 bytes, const std::function<bool()>& work) {
    const auto mountDisk = [&] {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        return ownMounts() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    };
    return inChild(mountDisk, work);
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
