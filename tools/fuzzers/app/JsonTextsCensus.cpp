#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/net/JsonTexts.h"
#include "tools/fuzzers/app/SameReading.h"

// Counts, of replies made up at random, those that the server client reads otherwise than the JSON reader reads them as
// they came, and those in which a key cannot be found, as they came and as the server client reads them. Its numbers
// are whole and short, so that making them exact changes nothing.
// Usage: json_texts_census [REPLIES [SEED]]; it shows the first few such replies, and fails when there are any.
//
// A reply is the server's envelope with a code, a message and a "data" record of up to three levels of records and
// lists. Its texts and keys are pieces at random: ASCII, Chinese, characters from U+E000 up and beyond U+FFFF, each
// written out or as an escape, escapes of one character, \" and \\, \u0000, surrogates in pairs and alone, escapes that
// the reader reads its own way (\x), byte order marks and, one piece in 5,000, an escape cut short.
namespace {

using namespace vantelo;

class Replies {
public:
    explicit Replies(unsigned seed) : random_(seed) {}

    QByteArray next() {
        QByteArray reply = R"({"responseData":{"code":)";
        text(reply, 3);
        reply += R"(,"msg":)";
        text(reply, 6);
        reply += R"(,"data":)";
        record(reply, 3);
        return reply += "}}";
    }

private:
    int below(int bound) { return int(random_() % unsigned(bound)); }

    void hex(QByteArray& out, unsigned unit) {
        const char* const digits = below(2) ? "0123456789ABCDEF" : "0123456789abcdef";
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[unit >> shift & 0xF];
    }

    // A character written out or as an escape: ASCII, Chinese, from U+E000 up, beyond U+FFFF.
    void character(QByteArray& out) {
        constexpr char32_t kRanges[][2] = {{0x20, 0x7F}, {0x4E00, 0x9FA5}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
        const auto& range = kRanges[below(4)];
        char32_t point = range[0] + char32_t(below(int(range[1] - range[0])));
        if (point == '"' || point == '\\') point = 'a';
        if (below(2)) {
            if (point < 0x10000) return hex(out, point);
            hex(out, 0xD800 + ((point - 0x10000) >> 10));
            return hex(out, 0xDC00 + ((point - 0x10000) & 0x3FF));
        }
        out += QString::fromUcs4(&point, 1).toUtf8();
    }

    void piece(QByteArray& out) {
        static const char* const kEscapes[] = {R"(\n)", R"(\t)", R"(\/)", R"(\b)",   R"(\f)",   R"(\r)",  R"(\")",
                                               R"(\\)", R"(\x)", R"(\')", "\\u0000", "\\u0022", "\\u005C"};
        if (below(5000) == 0) {
            // Cut short: fewer than four digits, then anything.
            out += "\\u";
            for (int digit = below(4); digit > 0; --digit) out += "0123456789abcdef"[below(16)];
            if (below(2)) return character(out);
            return;
        }
        const int kind = below(64);
        if (kind < 8) return void(out += kEscapes[below(std::size(kEscapes))]);
        if (kind < 12) return hex(out, 0xD800 + unsigned(below(0x800)));  // A lone surrogate.
        if (kind < 16) return void(out += "code"[below(4)]);
        if (kind == 16) return below(2) ? hex(out, 0xFEFF) : void(out += "\xEF\xBB\xBF");  // A byte order mark.
        character(out);
    }

    void text(QByteArray& out, int pieces) {
        out += '"';
        for (int count = below(pieces + 1); count > 0; --count) piece(out);
        out += '"';
    }

    void value(QByteArray& out, int depth) {
        switch (depth > 0 ? below(6) : below(4)) {
            case 0:
                return void(out += QByteArray::number(below(100000)));
            case 1:
                return void(out += below(2) ? "true" : "null");
            case 4:
                return record(out, depth - 1);
            case 5: {
                out += '[';
                for (int count = below(3); count > 0; --count) {
                    record(out, depth - 1);
                    if (count > 1) out += ',';
                }
                return void(out += ']');
            }
            default:
                return text(out, 8);
        }
    }

    void record(QByteArray& out, int depth) {
        static const char* const kKeys[] = {"code", "msg", "posSn", "amount", "pan", "merchantName"};
        out += '{';
        for (int count = below(7); count > 0; --count) {
            if (below(2))
                out += QByteArray("\"") + kKeys[below(std::size(kKeys))] + '"';
            else
                text(out, 3);
            out += ':';
            value(out, depth);
            if (count > 1) out += ',';
        }
        out += '}';
    }

    std::mt19937 random_;
};

}  // namespace

int main(int argc, char** argv) {
    constexpr long kShown = 5;
    const long count = argc > 1 ? std::atol(argv[1]) : 200'000;
    Replies replies(argc > 2 ? unsigned(std::atol(argv[2])) : 1);
    long refused = 0, readOtherwise = 0, readThoughRefused = 0, refusedThoughRead = 0, lostAsCame = 0, lostAfter = 0;
    for (long number = 0; number < count; ++number) {
        const QByteArray reply = replies.next();
        const fuzz::Reading asCame = fuzz::readingOf(reply);
        QJsonParseError error;
        const QJsonDocument document = readReply(reply, &error);
        const fuzz::Reading after = fuzz::readingOf(document, error);
        refused += asCame.error != QJsonParseError::NoError;
        const bool isOtherwise = asCame.error != after.error || !fuzz::readsAlike(asCame.value, after.value);
        const bool isLost = !fuzz::everyKeyFound(after.value);
        if ((isOtherwise || isLost) && readOtherwise + lostAfter < kShown)
            std::fprintf(stderr, "%s: %s\n", isOtherwise ? "Read otherwise" : "A key lost", reply.constData());
        readOtherwise += isOtherwise;
        readThoughRefused += asCame.error != QJsonParseError::NoError && after.error == QJsonParseError::NoError;
        refusedThoughRead += asCame.error == QJsonParseError::NoError && after.error != QJsonParseError::NoError;
        lostAsCame += !fuzz::everyKeyFound(asCame.value);
        lostAfter += isLost;
    }
    std::printf(
        "%ld replies, %ld refused as they came. Read otherwise: %ld, of which %ld read though refused as they came "
        "and %ld refused though read. With a key that cannot be found: %ld as they came, %ld as read.\n",
        count, refused, readOtherwise, readThoughRefused, refusedThoughRead, lostAsCame, lostAfter);
    return readOtherwise == 0 && lostAfter == 0 ? 0 : 1;
}
