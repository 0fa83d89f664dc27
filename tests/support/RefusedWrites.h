#pragma once

#include <functional>

#include <QString>

namespace vantelo {

// What a child process did whose files could not grow past a bound.
struct LimitedRun {
    // Whether the work told of success, and whether the child ended by itself in time.
    bool succeeded = false;
    bool ended = false;
    // Whether the child could be made as asked, and the work run.
    bool isPrepared = false;
    QString log;
};

// Runs the work in a child process whose files cannot grow past the bytes given, as on a disk that is full: a write
// past the bound fails (RLIMIT_FSIZE, with SIGXFSZ ignored), and needs no root. The test's own process is not limited.
LimitedRun underFileSizeLimit(qint64 bytes, const std::function<bool()>& work);

// A disk that the kernel makes, a memory file system mounted where the child alone sees it, which needs root or a
// kernel that lets a user have mounts of its own; or one that a thread of the child keeps, writing in its stead what
// the space left holds and refusing the rest with ENOSPC, which needs a kernel of 5.5 or later and nothing else.
enum class SmallDisk { Mounted, Kept };

// Runs the work in a child process that sees a disk of the bytes given at the folder, which must be empty, and there
// alone. Where the disk cannot be made, the child is not prepared and the work is not run.
LimitedRun onSmallDisk(const QString& folder, qint64 bytes, SmallDisk kind, const std::function<bool()>& work);

// The files of a folder, by name, with their bytes and modes.
QStringList filesOf(const QString& folder);

// Has the write fail as the disk refuses it at no byte, at a few and midway through what it writes, and checks each
// time that the folder keeps every file as it was, byte for byte and mode for mode, with no file left beside them, and
// that the failure is told to the caller (the write gives false) and logged once, in the words given. Then has it
// write for good, here, and checks that one file of the folder holds what it wrote, whole. Nothing of the secret, if
// one is given, is logged.
void expectRefusedWritesKeepTheFolder(const QString& folder, const QString& logged, const std::function<bool()>& write,
                                      const QString& secret = {});

}  // namespace vantelo
