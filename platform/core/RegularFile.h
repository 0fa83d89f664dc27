#pragma once

#include <QFile>
#include <QString>

namespace vantelo {

// Why a path is not read or written: a pipe, a folder or a device there, or a link to one.
inline constexpr char kNoRegularFile[] = "it holds no regular file";
// Nothing at the path, or a link to nothing. What cannot be looked at, as in a folder that may not be searched, is
// told by the system's own words, such as "Permission denied".
inline constexpr char kNoSuchFile[] = "no such file";

// Opens the regular file that the QFile names for reading, with the flags given besides (such as QIODevice::Text). A
// pipe or a device at the path could keep a reader waiting for good, and opening one may itself wait, so the path is
// looked at before it is opened, opened without waiting, and looked at again, in case it was swapped in between.
// Null when the file is open, else why it is not. Opened by its descriptor, the QFile forgets its name.
QString openRegularFile(QFile& file, QIODevice::OpenMode flags = {});

}  // namespace vantelo
