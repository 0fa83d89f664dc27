#include "app/net/ExactNumbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/net/JsonTexts.h"
#include "platform/core/Log.h"

namespace vantelo {
namespace {

VANTELO_LOG(recordLog, "net.records");

// The log names the first few of a reply's numbers that are read as written and counts the rest, which cannot flood
// it.
constexpr int kNumbersNamed = 8;
// The longest text of a double, as -1.2345678901234567e-308.
constexpr std::size_t kLongestDouble = 32;
// A double's full length: printf's %.17g, whose text reads back as the double whatever it is.
constexpr int kFullLength = 17;
// A double holds every decimal of 15 significant digits, so each reads back as it was written.
constexpr qsizetype kDigitsADoubleHolds = 15;
// Within these places too: below 10^15 every whole number is a double's own, and above 10^-300 no double is short of
// digits.
constexpr int kHighestPlace = 15;
constexpr int kLowestPlace = -300;
// Further than any text goes, and far from where the sums below could overflow; an exponent beyond it stops there.
constexpr std::int64_t kFarthestExponent = 1'000'000'000'000'000;
// How much longer than the server's own text a number's plain decimal may be, so that a short exponent cannot make a
// long text: 1e-400 stays as it is.
constexpr std::int64_t kLongestPadding = 32;

// The value of a decimal, as digits without leading or trailing zeros and the power of ten of the last one.
struct Decimal {
    bool isNegative = false;
    std::string digits;
    std::int64_t exponent = 0;

    bool operator==(const Decimal& other) const {
        return digits == other.digits &&
               (digits.empty() || (isNegative == other.isNegative && exponent == other.exponent));
    }
    // How many places stand before the point, counted from the first digit.
    std::int64_t places() const { return exponent + static_cast<std::int64_t>(digits.size()); }
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number as the JSON reader takes it, or nothing for what it refuses. Against JSON, the reader also takes a number
// without digits on one side of its point: 1., -.5, 1.e5.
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
    if (whole.size() > 1 && whole[0] == '0') return std::nullopt;
    QByteArrayView fraction;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = digitsFrom();
    }
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    std::int64_t exponent = 0;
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
    value.exponent = exponent - fraction.size();
    const std::size_t last = value.digits.find_last_not_of('0');
    if (last == std::string::npos) return Decimal{.isNegative = value.isNegative};
    value.exponent += static_cast<std::int64_t>(value.digits.size() - last - 1);
    value.digits.erase(last + 1);
    value.digits.erase(0, value.digits.find_first_not_of('0'));
    return value;
}

// The number that a double's text says: its shortest, or at full length.
Decimal decimalOf(double number, std::optional<int> precision = std::nullopt) {
    std::array<char, kLongestDouble> text;
    const auto [end, error] =
        precision ? std::to_chars(text.begin(), text.end(), number, std::chars_format::scientific, *precision)
                  : std::to_chars(text.begin(), text.end(), number, std::chars_format::scientific);
    return decimalOf(QByteArrayView(text.data(), end)).value();
}

// The number that a record's text of a double says. The JSON reader keeps a whole number below 2^63 as an integer,
// and as a double's integers are spaced out beyond 2^53, that text gives the double's own digits.
Decimal recordDecimalOf(double number) {
    if (number == 0 || std::trunc(number) != number || number < -0x1p63 || number >= 0x1p63) return decimalOf(number);
    std::array<char, kLongestDouble> text;
    const char* const end = std::to_chars(text.begin(), text.end(), static_cast<qint64>(number)).ptr;
    return decimalOf(QByteArrayView(text.data(), end)).value();
}

// In plain decimal, as 1234.56, 0.006 or 100.
std::string plainText(const Decimal& value) {
    const std::string sign = value.isNegative ? "-" : "";
    const std::int64_t places = value.places();
    if (value.digits.empty()) return sign + '0';
    if (value.exponent >= 0) return sign + value.digits + std::string(value.exponent, '0');
    if (places <= 0) return sign + "0." + std::string(-places, '0') + value.digits;
    return sign + value.digits.substr(0, places) + '.' + value.digits.substr(places);
}

// The number as the server wrote it, with a point that has no digit on one side mended as JSON would have it.
std::string asWritten(QByteArrayView literal) {
    std::string text;
    for (qsizetype at = 0; at < literal.size(); ++at) {
        if (literal[at] == '.') {
            if (at + 1 == literal.size() || !isDigit(literal[at + 1])) continue;
            if (at == 0 || !isDigit(literal[at - 1])) text += '0';
        }
        text += literal[at];
    }
    return text;
}

// The text of a number that no double holds as written: its plain decimal, unless that is much the longer.
std::string writtenText(const Decimal& value, QByteArrayView literal) {
    const auto digits = static_cast<std::int64_t>(value.digits.size());
    const std::int64_t places = value.places();
    const std::int64_t plainLength =
        value.exponent >= 0 ? digits + value.exponent : (places <= 0 ? 2 - places + digits : digits + 1);
    return plainLength <= literal.size() + kLongestPadding ? plainText(value) : asWritten(literal);
}

// A text that stands in the place of a number, and whether it is the number as written.
struct Replacement {
    std::string text;
    bool isAsWritten = true;
};

// What stands in the place of the number; nothing when the number stays as it is.
std::optional<Replacement> replacementOf(QByteArrayView literal) {
    // A whole number within 64 bits is read as it is.
    qint64 whole = 0;
    if (const auto [end, error] = std::from_chars(literal.begin(), literal.end(), whole);
        error == std::errc() && end == literal.end())
        return std::nullopt;
    const std::optional<Decimal> written = decimalOf(literal);
    if (!written) return std::nullopt;  // The reader refuses the whole reply.
    if (written->digits.empty()) return std::nullopt;
    if (written->digits.size() <= kDigitsADoubleHolds && written->places() <= kHighestPlace &&
        written->places() > kLowestPlace)
        return std::nullopt;
    double nearest = 0;
    if (const auto [end, error] = std::from_chars(literal.begin(), literal.end(), nearest); error == std::errc()) {
        const Decimal read = recordDecimalOf(nearest);
        if (read == *written) return std::nullopt;
        // The record's text of a whole double is its own digits, which are not the shortest beyond 2^53.
        if (decimalOf(nearest, kFullLength - 1) == *written) {
            const Decimal shortest = decimalOf(nearest);
            return read == shortest ? std::nullopt : std::optional(Replacement{plainText(shortest), false});
        }
    }
    return Replacement{writtenText(*written, literal)};
}

bool isNumberCharacter(char c) {
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

std::string numberText(double number) {
    return plainText(recordDecimalOf(number));
}

QByteArray withExactNumbersOnly(const QByteArray& reply) {
    QByteArray exact;
    const char* const begin = reply.begin();
    const char* const end = reply.end();
    const char* copied = begin;
    QByteArrayView lastText, field;
    int readAsWritten = 0;
    for (const char* at = begin; at < end;) {
        if (*at == '"') {
            // To the next quote that no odd run of backslashes escapes, a text being most of a long reply.
            const char* const start = ++at;
            at = endOfJsonText(start, end);
            lastText = QByteArrayView(start, at);
            if (at < end) ++at;
        } else if (*at == '-' || *at == '.' || isDigit(*at)) {
            const char* const start = at;
            while (at < end && isNumberCharacter(*at)) ++at;
            const std::optional<Replacement> replacement = replacementOf(QByteArrayView(start, at));
            if (!replacement) continue;
            if (replacement->isAsWritten && ++readAsWritten <= kNumbersNamed) {
                const QString name = field.isNull() ? QString("of a list") : '"' + QString::fromUtf8(field) + '"';
                qCWarning(recordLog).noquote()
                    << "The field" << name << "is a number that no double holds, read as written";
            }
            // Only digits, signs, a point and an exponent: a JSON text as it stands.
            const std::string& text = replacement->text;
            exact.append(QByteArrayView(copied, start)).append('"').append(text.data(), text.size()).append('"');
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
    if (readAsWritten > kNumbersNamed)
        qCWarning(recordLog) << "and" << readAsWritten - kNumbersNamed << "numbers more read as written";
    if (copied == begin) return reply;
    return exact.append(QByteArrayView(copied, end));
}

}  // namespace vantelo
