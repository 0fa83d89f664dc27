#include "app/net/ExactNumbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/core/Log.h"

namespace vantelo {
namespace {

VANTELO_LOG(recordLog, "net.records");

// The log names the first few of a reply's numbers that no text holds and counts the rest, which cannot flood it.
constexpr int kNumbersNamed = 8;
// The longest shortest form of a double, as -1.2345678901234567e-308.
constexpr std::size_t kLongestShortest = 32;
// A double holds every decimal of 15 significant digits, so each reads back as it was written.
constexpr qsizetype kDigitsADoubleHolds = 15;
// Within these places too: below 10^15 every whole number is a double's own, and above 10^-300 no double is short of
// digits.
constexpr int kHighestPlace = 15;
constexpr int kLowestPlace = -300;
// Further than any text goes; an exponent beyond it stops there.
constexpr int kFarthestExponent = 100'000;

// The value of a decimal, as digits without leading or trailing zeros and the power of ten of the last one.
struct Decimal {
    bool isNegative = false;
    std::string digits;
    int exponent = 0;

    bool operator==(const Decimal& other) const {
        return digits == other.digits &&
               (digits.empty() || (isNegative == other.isNegative && exponent == other.exponent));
    }
    // How many places stand before the point, counted from the first digit.
    int places() const { return exponent + static_cast<int>(digits.size()); }
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A JSON number, or nothing for what is none.
std::optional<Decimal> decimalOf(QByteArrayView text) {
    Decimal value;
    qsizetype at = 0;
    const auto digitsFrom = [&] {
        const qsizetype start = at;
        while (at < text.size() && isDigit(text[at])) ++at;
        return text.sliced(start, at - start);
    };
    if (at < text.size() && text[at] == '-') value.isNegative = (++at, true);
    const QByteArrayView whole = digitsFrom();
    if (whole.isEmpty() || (whole.size() > 1 && whole[0] == '0')) return std::nullopt;
    QByteArrayView fraction;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if ((fraction = digitsFrom()).isEmpty()) return std::nullopt;
    }
    int exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool isNegative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        const QByteArrayView power = digitsFrom();
        if (power.isEmpty()) return std::nullopt;
        for (const char digit : power) exponent = std::min(exponent * 10 + (digit - '0'), kFarthestExponent);
        if (isNegative) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;

    value.digits.append(whole.data(), whole.size()).append(fraction.data(), fraction.size());
    value.exponent = exponent - static_cast<int>(fraction.size());
    const std::size_t last = value.digits.find_last_not_of('0');
    if (last == std::string::npos) return Decimal{.isNegative = value.isNegative};
    value.exponent += static_cast<int>(value.digits.size() - last - 1);
    value.digits.erase(last + 1);
    value.digits.erase(0, value.digits.find_first_not_of('0'));
    return value;
}

// The number that a record's text of a double says.
Decimal decimalOf(double number) {
    std::array<char, kLongestShortest> text;
    // As a double's integers are spaced out beyond 2^53, its text below 2^63 gives the double's own digits.
    const char* end = number != 0 && std::trunc(number) == number && number >= -0x1p63 && number < 0x1p63
                          ? std::to_chars(text.begin(), text.end(), static_cast<qint64>(number)).ptr
                          : std::to_chars(text.begin(), text.end(), number, std::chars_format::scientific).ptr;
    return decimalOf(QByteArrayView(text.data(), end)).value();
}

// Whether the record's text of this number says the number written.
bool isExact(QByteArrayView literal) {
    // A whole number within 64 bits is read as it is.
    qint64 whole = 0;
    if (const auto [end, error] = std::from_chars(literal.begin(), literal.end(), whole);
        error == std::errc() && end == literal.end())
        return true;
    const std::optional<Decimal> written = decimalOf(literal);
    if (!written) return true;  // The reader refuses the whole reply.
    if (written->digits.empty()) return true;
    if (written->digits.size() <= kDigitsADoubleHolds && written->places() <= kHighestPlace &&
        written->places() > kLowestPlace)
        return true;
    double number = 0;
    if (const auto [end, error] = std::from_chars(literal.begin(), literal.end(), number); error != std::errc())
        return false;
    return decimalOf(number) == *written;
}

bool isNumberCharacter(char c) {
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

std::string numberText(double number) {
    const Decimal value = decimalOf(number);
    const std::string sign = value.isNegative ? "-" : "";
    const int places = value.places();
    if (value.digits.empty()) return sign + '0';
    if (value.exponent >= 0) return sign + value.digits + std::string(value.exponent, '0');
    if (places <= 0) return sign + "0." + std::string(-places, '0') + value.digits;
    return sign + value.digits.substr(0, places) + '.' + value.digits.substr(places);
}

QByteArray withExactNumbersOnly(const QByteArray& reply) {
    QByteArray exact;
    const char* const begin = reply.begin();
    const char* const end = reply.end();
    const char* copied = begin;
    QByteArrayView lastText, field;
    int inexact = 0;
    for (const char* at = begin; at < end;) {
        if (*at == '"') {
            // To the next quote that no odd run of backslashes escapes, a text being most of a long reply.
            const char* const start = ++at;
            for (;; ++at) {
                at = static_cast<const char*>(std::memchr(at, '"', end - at));
                if (!at) at = end;
                const char* escapes = at;
                while (escapes > start && escapes[-1] == '\\') --escapes;
                if (at == end || (at - escapes) % 2 == 0) break;
            }
            lastText = QByteArrayView(start, at);
            if (at < end) ++at;
        } else if (*at == '-' || isDigit(*at)) {
            const char* const start = at;
            while (at < end && isNumberCharacter(*at)) ++at;
            if (isExact(QByteArrayView(start, at))) continue;
            if (++inexact <= kNumbersNamed) {
                const QString name = field.isNull() ? QString("of a list") : '"' + QString::fromUtf8(field) + '"';
                qCWarning(recordLog).noquote() << "The field" << name << "is a number that no text holds as written";
            }
            exact.append(QByteArrayView(copied, start)).append("null");
            copied = at;
        } else {
            // A number right after a colon is the value of the text before it; any other is in a list.
            if (*at == ':')
                field = lastText;
            else if (*at == ',' || *at == '[')
                field = {};
            ++at;
        }
    }
    if (inexact > kNumbersNamed)
        qCWarning(recordLog) << "and" << inexact - kNumbersNamed << "numbers more that no text holds as written";
    if (inexact == 0) return reply;
    return exact.append(QByteArrayView(copied, end));
}

}  // namespace vantelo
