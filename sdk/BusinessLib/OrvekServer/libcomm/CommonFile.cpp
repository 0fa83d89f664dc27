#include "sdk/BusinessLib/OrvekServer/libcomm/CommonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

namespace vantelo::businesslib {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr int kFirstGlyphByte = 0xA1;
constexpr int kGlyphsPerRow = 94;
constexpr int kGlyphSize = 32;

// A file opened to be written is kept here until it is closed, and then written whole, or not at all, through the
// host: so a write that the disk refuses leaves the file as it was, and is told by the close.
struct Written {
    std::string path;
    Bytes content;
    // Opened to append ("a"): each write goes to the end.
    bool appends = false;
};

// The one open file: one read from the disk, or one to be written.
struct OpenFile {
    File read;
    std::optional<Written> written;
};
OpenFile fp;

bool isOpen() {
    const bool open = fp.read || fp.written;
    if (!open) BUSINESS_LOG("fp == NULL\n");
    return open;
}

Bytes readUpTo(std::FILE* file, std::size_t length) {
    Bytes bytes(length);
    if (length > 0) bytes.resize(std::fread(bytes.data(), 1, length, file));
    return bytes;
}

// The position of an offset in the file to be written; a read or write at a negative one fails, as fseek does.
bool seek(long offset) {
    if (!isOpen()) return false;
    if (fp.written ? offset >= 0 : std::fseek(fp.read.get(), offset, SEEK_SET) == 0) return true;
    BUSINESS_LOG("common_file_seek failed.\n");
    return false;
}

void logBytes(ByteView bytes) {
    for (const std::uint8_t byte : bytes) BUSINESS_LOG("%x ", byte);
    BUSINESS_LOG("\n");
}

// What the file holds now, or nothing when it cannot be read.
std::optional<Bytes> contentOf(const std::string& path) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    Bytes content;
    while (true) {
        const Bytes part = readUpTo(file.get(), BUFSIZ);
        if (part.empty()) break;
        content.insert(content.end(), part.begin(), part.end());
    }
    return std::ferror(file.get()) ? std::nullopt : std::optional(content);
}

// Whether the file is written whole, as it is closed.
bool commit() {
    const std::optional<Written> written = std::exchange(fp.written, std::nullopt);
    if (!written) return std::fclose(fp.read.release()) == 0;
    return host().writeFile(written->path, written->content).empty();
}

}  // namespace

bool common_file_open(const std::string& path, const char* mode) {
    // A handle open before is replaced.
    if (fp.read || fp.written) commit();
    const std::string_view modes(mode);
    const bool writes = modes.find_first_of("wa+") != std::string_view::npos;
    std::optional<Bytes> content = modes.starts_with('w') ? Bytes() : std::optional<Bytes>();
    if (writes && !content) {
        content = contentOf(path);
        // Appending makes a file that is not there; "r+" takes only one that is.
        if (!content && modes.starts_with('a') && errno == ENOENT) content = Bytes();
    }
    if (writes && content) fp.written = Written{path, std::move(*content), modes.starts_with('a')};
    if (!writes) fp.read.reset(std::fopen(path.c_str(), mode));
    if (!fp.read && !fp.written) BUSINESS_LOG("common_file_open %s failed.\n", path.c_str());
    return fp.read || fp.written;
}

std::optional<std::size_t> common_file_write(long offset, ByteView bytes) {
    if (!seek(offset)) return std::nullopt;
    if (!fp.written) return bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), fp.read.get());
    Bytes& content = fp.written->content;
    const std::size_t at = fp.written->appends ? content.size() : static_cast<std::size_t>(offset);
    // Written past the end, the file has zeros in between, as on the disk.
    if (content.size() < at + bytes.size()) content.resize(at + bytes.size());
    std::ranges::copy(bytes, content.begin() + at);
    return bytes.size();
}

std::optional<Bytes> common_file_read(long offset, std::size_t length) {
    if (!seek(offset)) return std::nullopt;
    if (fp.written) {
        const ByteView content = ByteView(fp.written->content);
        const std::size_t at = std::min(static_cast<std::size_t>(offset), content.size());
        return toBytes(content.subspan(at, std::min(length, content.size() - at)));
    }
    std::clearerr(fp.read.get());
    Bytes bytes = readUpTo(fp.read.get(), length);
    if (std::ferror(fp.read.get())) return std::nullopt;
    return bytes;
}

std::optional<std::size_t> common_file_getsize() {
    if (!seek(0)) return std::nullopt;
    if (fp.written) return fp.written->content.size();
    std::size_t size = 0;
    while (const std::size_t count = readUpTo(fp.read.get(), BUFSIZ).size()) size += count;
    return size;
}

bool common_file_close() {
    if (!isOpen()) return false;
    if (commit()) return true;
    BUSINESS_LOG("common_file_close failed.\n");
    return false;
}

bool common_file_test() {
    constexpr long kOffset = 4096;
    const ByteView sample = asBytes("abcdefg_hello, world");
    common_file_open("test.bin", "wb+");
    common_file_write(kOffset, sample);
    const Bytes read = common_file_read(kOffset, sample.size()).value_or(Bytes());
    logBytes(read);
    BUSINESS_LOG("debug_array = %s\n", std::string(asText(read)).c_str());
    return common_file_close();
}

std::optional<Bytes> businesslib_getgb2312char(std::uint16_t code) {
    BUSINESS_LOG("ch = %x\n", code);
    const int row = (code >> 8) - kFirstGlyphByte, column = (code & 0xFF) - kFirstGlyphByte;
    if (row < 0 || column < 0) return std::nullopt;
    const int offset = (row * kGlyphsPerRow + column) * kGlyphSize;
    BUSINESS_LOG("font_addr = %x\n", offset);

    const File font(std::fopen("HZK16", "rb"));
    if (!font) {
        BUSINESS_LOG("Open file HZK16 Error!\n");
        return std::nullopt;
    }
    BUSINESS_LOG("Open file HZK16 Succeed!\n");
    const Bytes glyph = std::fseek(font.get(), offset, SEEK_SET) == 0 ? readUpTo(font.get(), kGlyphSize) : Bytes();
    if (glyph.size() != kGlyphSize) {
        BUSINESS_LOG("Read file HZK16 Error!\n");
        return std::nullopt;
    }
    BUSINESS_LOG("Read file HZK16 Succeed!\n");
    logBytes(glyph);
    return glyph;
}

}  // namespace vantelo::businesslib
