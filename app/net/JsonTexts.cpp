#include "app/net/JsonTexts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace vantelo {
namespace {

// The value of each hexadecimal digit, and -1 for any other byte.
constexpr auto kHexDigits = [] {
    std::array<std::int8_t, 256> digits{};
    digits.fill(-1);
    for (int digit = 0; digit < 10; ++digit) digits['0' + digit] = std::int8_t(digit);
    for (int digit = 0; digit < 6; ++digit) digits['a' + digit] = digits['A' + digit] = std::int8_t(10 + digit);
    return digits;
}();

std::optional<char16_t> hexUnit(const char* at, const char* end) {
    if (end - at < 4) return std::nullopt;
    int unit = 0;
    for (int digit = 0; digit < 4; ++digit) {
        const int value = kHexDigits[static_cast<unsigned char>(at[digit])];
        if (value < 0) return std::nullopt;
        unit = unit << 4 | value;
    }
    return char16_t(unit);
}

char* utf8(char* out, char32_t point) {
    if (point < 0x80) {
        *out++ = char(point);
    } else if (point < 0x800) {
        *out++ = char(0xC0 | point >> 6);
        *out++ = char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        *out++ = char(0xE0 | point >> 12);
        *out++ = char(0x80 | (point >> 6 & 0x3F));
        *out++ = char(0x80 | (point & 0x3F));
    } else {
        *out++ = char(0xF0 | point >> 18);
        *out++ = char(0x80 | (point >> 12 & 0x3F));
        *out++ = char(0x80 | (point >> 6 & 0x3F));
        *out++ = char(0x80 | (point & 0x3F));
    }
    return out;
}

bool isHigh(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool isLow(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// Writes the escape at `at` (a backslash) in plain form, never longer than as written; returns where the next
// character starts.
const char* plainEscape(const char* at, const char* end, char*& out) {
    const auto asWritten = [&](qsizetype length) {
        out = std::copy(at, at + length, out);
        return at + length;
    };
    if (end - at < 2) return asWritten(end - at);
    // The escapes of one character that stand for a character of their own; \" and \\ stay as written.
    constexpr std::pair<char, char> kSingles[] = {
        {'/', '/'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
    };
    for (const auto& [written, meant] : kSingles)
        if (at[1] == written) {
            *out++ = meant;
            return at + 2;
        }
    if (at[1] != 'u') return asWritten(2);
    const std::optional<char16_t> unit = hexUnit(at + 2, end);
    if (unit && isHigh(*unit) && end - at >= 12 && at[6] == '\\' && at[7] == 'u') {
        if (const std::optional<char16_t> low = hexUnit(at + 8, end); low && isLow(*low)) {
            out = utf8(out, 0x10000 + (char32_t(*unit - 0xD800) << 10) + (*low - 0xDC00));
            return at + 12;
        }
    }
    if (!unit || *unit == 0 || *unit == '"' || *unit == '\\' || isHigh(*unit) || isLow(*unit)) return asWritten(2);
    out = utf8(out, *unit);
    return at + 6;
}

}  // namespace

const char* endOfJsonText(const char* start, const char* end) {
    for (const char* at = start;; ++at) {
        at = static_cast<const char*>(std::memchr(at, '"', end - at));
        if (!at) return end;
        const char* escapes = at;
        while (escapes > start && escapes[-1] == '\\') --escapes;
        if ((at - escapes) % 2 == 0) return at;
    }
}

QByteArray withFewEscapes(const QByteArray& reply) {
    const char* const end = reply.end();
    const char* at = static_cast<const char*>(std::memchr(reply.begin(), '\\', reply.size()));
    if (!at) return reply;
    QByteArray plain(reply.size(), Qt::Uninitialized);
    char* out = plain.data();
    for (at = reply.begin(); at < end;) {
        const char* const quote = static_cast<const char*>(std::memchr(at, '"', end - at));
        const char* const start = quote ? quote + 1 : end;
        out = std::copy(at, start, out);
        const char* const close = endOfJsonText(start, end);
        for (at = start; at < close;) {
            const char* escape = static_cast<const char*>(std::memchr(at, '\\', close - at));
            if (!escape) escape = close;
            out = std::copy(at, escape, out);
            for (at = escape; at < close && *at == '\\';) at = plainEscape(at, close, out);
        }
        if (close == end) break;
        *out++ = '"';
        at = close + 1;
    }
    plain.truncate(out - plain.data());
    return plain;
}

}  // namespace vantelo
