#include "sdk/BusinessLib/OrvekServer/libcomm/CommonFile.h"

#include <cstdio>
#include <memory>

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

File fp;

bool isOpen() {
    if (!fp) BUSINESS_LOG("fp == NULL\n");
    return fp != nullptr;
}

bool seek(long offset, int origin = SEEK_SET) {
    if (!isOpen()) return false;
    if (std::fseek(fp.get(), offset, origin) == 0) return true;
    BUSINESS_LOG("common_file_seek failed.\n");
    return false;
}

Bytes readUpTo(std::FILE* file, std::size_t length) {
    Bytes bytes(length);
    if (length > 0) bytes.resize(std::fread(bytes.data(), 1, length, file));
    return bytes;
}

void logBytes(ByteView bytes) {
    for (const std::uint8_t byte : bytes) BUSINESS_LOG("%x ", byte);
    BUSINESS_LOG("\n");
}

}  // namespace

bool common_file_open(const std::string& path, const char* mode) {
    fp.reset(std::fopen(path.c_str(), mode));
    if (!fp) BUSINESS_LOG("common_file_open %s failed.\n", path.c_str());
    return fp != nullptr;
}

std::optional<std::size_t> common_file_write(long offset, ByteView bytes) {
    if (!seek(offset)) return std::nullopt;
    return bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), fp.get());
}

std::optional<Bytes> common_file_read(long offset, std::size_t length) {
    if (!seek(offset)) return std::nullopt;
    std::clearerr(fp.get());
    Bytes bytes = readUpTo(fp.get(), length);
    if (std::ferror(fp.get())) return std::nullopt;
    return bytes;
}

std::optional<std::size_t> common_file_getsize() {
    if (!seek(0)) return std::nullopt;
    std::size_t size = 0;
    while (const std::size_t count = readUpTo(fp.get(), BUFSIZ).size()) size += count;
    return size;
}

bool common_file_close() {
    if (!isOpen()) return false;
    if (std::fclose(fp.release()) == 0) return true;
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
