#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::businesslib {

// The one open file of the process: a firmware image or a record file. The mode is fopen's. A file opened to be
// written ("w", "a" or "+") is written when it is closed, or when another is opened, whole or not at all: until then
// the disk holds what it held.
bool common_file_open(const std::string& path, const char* mode);
// The number of bytes written.
std::optional<std::size_t> common_file_write(long offset, ByteView bytes);
// Fewer bytes than asked for at the end of the file.
std::optional<Bytes> common_file_read(long offset, std::size_t length);
std::optional<std::size_t> common_file_getsize();
// False when the file is not written, as on a disk that refuses it; the file then keeps what it held.
bool common_file_close();
// Writes a text to "test.bin" in the current folder and logs what it reads back.
bool common_file_test();

// The 32 bytes of a character's 16 x 16 glyph, from the font file "HZK16" in the current folder.
std::optional<Bytes> businesslib_getgb2312char(std::uint16_t code);

}  // namespace vantelo::businesslib
