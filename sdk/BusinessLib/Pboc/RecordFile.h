#pragma once

#include "platform/core/Bytes.h"

// The file "a.bin", which stands in for a terminal's flash memory. It holds card numbers, so only its owner reads it.
namespace vantelo::businesslib::pboc {

inline constexpr int kFileError = 64;

// Creates the file, or empties it, and with it the kernel's count of records. 0, or kFileError.
int file_init();
int file_close();
// Less than was asked for when the file is not open, ends or cannot be written.
std::size_t file_write(std::size_t offset, ByteView data);
Bytes file_read(std::size_t offset, std::size_t length);

}  // namespace vantelo::businesslib::pboc
