#pragma once

#include <functional>

#include <QByteArrayView>
#include <QString>

namespace vantelo {

// Who may read a file once it is written.
enum class FileAccess {
    // Its owner alone (0600), whatever it was before and whatever the umask: it holds the merchant's own data.
    OwnerOnly,
    // As the file at the path was, or as the umask says for a new one.
    AsBefore,
};

struct WholeFileWrite {
    FileAccess access = FileAccess::OwnerOnly;
    // Whether a file that has the name already is replaced. If not, a name that holds anything, a link included
    // (one that leads to nothing or loops, too), fails the write and is left alone, and no link there is followed.
    bool replaces = true;
    // Whether a failure is logged here. A caller that tells it in its own words once, for a run of failures, says no.
    bool logsFailure = true;
};

// The program's one way to write a file: whole or not at all. The content goes into a new file beside the target,
// which is synced and only then renamed over it, and the folder is synced after the rename. Each write, sync and
// close is checked; when one fails the target keeps what it held, byte for byte, the new file is removed, and the
// failure is logged once by its path and cause, never with the content. A write that replaces follows a link at the
// path, and writes what it leads to, or makes it when it leads to nothing; a path that holds no regular file is not
// written. A folder that cannot be synced after the rename is a failure too, though the file then holds the content
// already. What earlier writes of the same name left beside the target, killed before they ended, is removed first.
// Null when the file holds the content, safe on the disk, else why not.
QString writeWholeFile(const QString& path, QByteArrayView content, const WholeFileWrite& how = {});

// Removes the new files that writes of the path left beside it when they never ended, as when the program was killed
// midway, for a file that is read before it is next written. Only those: each is named as no other file is, and one
// that a write under way holds is left to it. A link at the path leads to the file whose leftovers they are.
void removeUnfinishedWrites(const QString& path);

// The same for every file of the folder whose name `isOwn` takes, for a folder whose files are each written once, under
// a name of their own, so that no later write of the name would remove what a killed one left.
void removeUnfinishedWritesIn(const QString& folder, const std::function<bool(const QString& name)>& isOwn);

}  // namespace vantelo
