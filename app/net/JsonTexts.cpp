#include "app/net/JsonTexts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "app/net/ExactNumbers.h"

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

// How the reader takes the escape at a backslash.
struct Escape {
    enum Reading {
        // As the one character `point`, which may stand in its place as it is.
        Character,
        // As a character that must stay written as an escape: \", \\, \u0000, a lone surrogate, and what the reader
        // reads in its own way, such as \x for x.
        AsWritten,
        // Not at all: the reader refuses the whole reply.
        Refused,
    } reading;
    qsizetype length;
    // The character, or the code unit of a \u escape that stays as written.
    char32_t point = 0;
};

// The escape at `at`, a backslash, of a text that ends at `end`.
Escape escapeAt(const char* at, const char* end) {
    if (end - at < 2) return {Escape::AsWritten, end - at};
    // The escapes of one character that stand for a character of their own; \" and \\ stay as written.
    constexpr std::pair<char, char> kSingles[] = {
        {'/', '/'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
    };
    for (const auto& [written, meant] : kSingles)
        if (at[1] == written) return {Escape::Character, 2, char32_t(meant)};
    if (at[1] != 'u') return {Escape::AsWritten, 2};
    const std::optional<char16_t> unit = hexUnit(at + 2, end);
    if (!unit) return {Escape::Refused, 2};
    if (isHigh(*unit) && end - at >= 12 && at[6] == '\\' && at[7] == 'u') {
        if (const std::optional<char16_t> low = hexUnit(at + 8, end); low && isLow(*low))
            return {Escape::Character, 12, 0x10000 + (char32_t(*unit - 0xD800) << 10) + (*low - 0xDC00)};
    }
    if (*unit == 0 || *unit == '"' || *unit == '\\' || isHigh(*unit) || isLow(*unit))
        return {Escape::AsWritten, 6, *unit};
    return {Escape::Character, 6, *unit};
}

constexpr char32_t kByteOrderMark = 0xFEFF;

bool startsWithByteOrderMark(const char* start, const char* close) {
    return close - start >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0;
}

// Whether a text starts with a byte order mark.
bool holdsByteOrderMarkAtAStart(const char* begin, const char* end) {
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\xEF', end - at))); ++at)
        if (at > begin && at[-1] == '"' && startsWithByteOrderMark(at, end)) return true;
    return false;
}

// Whether the text that closes at `close` is a key: a colon follows it, after the reader's blanks.
bool isKey(const char* close, const char* end) {
    const char* at = close + 1;
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')) ++at;
    return at < end && *at == ':';
}

// Whether a key holds a character from U+D800 up, written out (a lead byte from U+E000 up) or as an escape; false too
// when one of its escapes is refused.
bool holdsHighCharacters(const char* start, const char* close, bool& isRefused) {
    bool holds = false;
    for (const char* at = start; at < close;) {
        if (static_cast<unsigned char>(*at) >= 0xEE) holds = true;
        if (*at != '\\') {
            ++at;
            continue;
        }
        const Escape escape = escapeAt(at, close);
        if (escape.reading == Escape::Refused) {
            isRefused = true;
            return false;
        }
        if (escape.point >= 0xD800) holds = true;
        at += escape.length;
    }
    return holds;
}

// The value with each record whose keys the reader does not all find made anew, in the order that finds them; nothing
// if every key is found.
std::optional<QJsonValue> withEveryKeyFound(const QJsonValue& value) {
    if (value.isArray()) {
        QJsonArray items = value.toArray();
        bool isChanged = false;
        for (qsizetype index = 0; index < items.size(); ++index)
            if (const std::optional<QJsonValue> item = withEveryKeyFound(items[index])) {
                items[index] = *item;
                isChanged = true;
            }
        return isChanged ? std::optional<QJsonValue>(items) : std::nullopt;
    }
    if (!value.isObject()) return std::nullopt;
    QJsonObject record = value.toObject();
    bool isFound = true;
    std::vector<std::pair<QString, QJsonValue>> entries;
    entries.reserve(record.size());
    for (auto entry = record.constBegin(); entry != record.constEnd(); ++entry) {
        const std::optional<QJsonValue> found = withEveryKeyFound(entry.value());
        isFound = isFound && !found && record.constFind(entry.key()) == entry;
        entries.emplace_back(entry.key(), found.value_or(entry.value()));
    }
    if (isFound) return std::nullopt;
    // Of a key held twice, which only such a record holds, the later value is kept, as the reader keeps it.
    std::ranges::stable_sort(entries, {}, &std::pair<QString, QJsonValue>::first);
    record = {};
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        if (std::next(entry) == entries.end() || std::next(entry)->first != entry->first)
            record.insert(entry->first, entry->second);
    return record;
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

QByteArray withFewEscapes(const QByteArray& reply, bool* holdsHighKeys) {
    if (holdsHighKeys) *holdsHighKeys = false;
    const char* const begin = reply.begin();
    const char* const end = reply.end();
    // Without a backslash every key is kept as UTF-8, which the reader orders alike, but for a byte order mark.
    if (!std::memchr(begin, '\\', reply.size()) && !holdsByteOrderMarkAtAStart(begin, end)) return reply;
    // Written out, a text is never longer than as written.
    QByteArray plain;
    char* out = nullptr;
    const char* copied = begin;
    for (const char* at = begin; at < end;) {
        const char* const quote = static_cast<const char*>(std::memchr(at, '"', end - at));
        if (!quote) break;
        const char* const start = quote + 1;
        const char* const close = endOfJsonText(start, end);
        if (close == end) return reply;  // A text without its end, for the reader to refuse as it came.
        at = close + 1;
        if (isKey(close, end)) {
            // The reader orders keys by how it keeps them, and a key with a character from U+D800 up as it comes:
            // such a key stays as written, and every other key is ordered alike whatever is written out.
            bool isRefused = false;
            const bool holdsHigh = holdsHighCharacters(start, close, isRefused);
            if (isRefused) return reply;
            if (holdsHigh) {
                if (holdsHighKeys) *holdsHighKeys = true;
                continue;
            }
        }
        // The reader drops a byte order mark that starts a text without escapes, and keeps it in one with escapes.
        if (startsWithByteOrderMark(start, close)) continue;
        if (*start == '\\' && escapeAt(start, close).point == kByteOrderMark) continue;
        for (const char* escape = start;
             (escape = static_cast<const char*>(std::memchr(escape, '\\', close - escape)));) {
            do {
                const Escape read = escapeAt(escape, close);
                if (read.reading == Escape::Refused) return reply;
                if (read.reading == Escape::Character) {
                    if (!out) out = (plain = QByteArray(reply.size(), Qt::Uninitialized)).data();
                    out = utf8(std::copy(copied, escape, out), read.point);
                    copied = escape + read.length;
                }
                escape += read.length;
            } while (escape < close && *escape == '\\');
        }
    }
    if (!out) return reply;
    out = std::copy(copied, end, out);
    plain.truncate(out - plain.data());
    return plain;
}

QJsonDocument readReply(const QByteArray& reply, QJsonParseError* error) {
    bool holdsHighKeys = false;
    const QJsonDocument document =
        QJsonDocument::fromJson(withExactNumbersOnly(withFewEscapes(reply, &holdsHighKeys)), error);
    if (!holdsHighKeys) return document;
    const std::optional<QJsonValue> found =
        withEveryKeyFound(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    if (!found) return document;
    return found->isArray() ? QJsonDocument(found->toArray()) : QJsonDocument(found->toObject());
}

}  // namespace vantelo
