#include "app/net/ExactNumbers.h"
#include "app/net/JsonTexts.h"
#include "platform/core/QtBytes.h"
#include "tools/fuzzers/Fuzzer.h"
#include "tools/fuzzers/app/SameReading.h"

// A reply read after its escapes are written out must read as the reply as it came, to the entry. As the server client
// reads it, with its numbers made exact too, it must read alike, and every key of it must be found.
namespace vantelo::fuzz {

std::vector<Bytes> seeds() {
    const QByteArray replies[] = {
        // An unfinished escape before escapes of digits, which once read as the code "0".
        R"({"code":"\u00\u0033\u0030"})",
        R"({"responseData":{"code":"\u003\u0030","msg":"\u4EA4\u6613\u6210\u529F"}})",
        // Keys of characters from U+E000 up and beyond U+FFFF, written out and as escapes, which the reader orders
        // apart when it keeps some as UTF-8 and others as UTF-16.
        R"({"\uFF21":1,"\uD83D\uDE00\\":2})",
        "{\"\xEF\xBC\xA1\":1,\"\xF0\x9F\x98\x80\":2,\"\\uFF22\":3,\"\\uD83D\\uDE01\":4,"
        "\"\xEF\xBC\xA1\xF0\x9F\x98\x80\":5}",
        "{\"a\":{\"\xEE\x80\x80\":[{\"\\uE001\":0,\"\xF4\x8F\xBF\xBF\":1}],\"\\uDBFF\\uDFFF\":\"\\ud800\"}}",
        // Surrogates, lone or in pairs, and escapes that stay as written.
        R"({"msg":"\ud83d\ude00 \ud83d \ude00 \udc00\ud800 \uD800\u0041","\ud800":"\u0000\u0022\u005c\"\\"})",
        R"({"msg":"\n\t\r\b\f\/\x\q\'","k\u0000":"\\u0041\\\u0041","\"\\":null})",
        // Control characters and noncharacters, as written and as escapes.
        "{\"msg\":\"\\u001f\x01\\uFFFF\xEF\xBF\xBF\\uFFFE\",\"\\u00e9\":\"\xC3\xA9\",\"\xC3\xA9\":true}",
        // A byte order mark that starts a text, which the reader drops from a text without escapes, and from a key
        // without escapes, which it orders as if it held it.
        "{\"a\":\"\xEF\xBB\xBFx\\n\",\"b\":\"\\ufeffx\",\"c\":[\"\xEF\xBB\xBF\"]}",
        "{\"\\ufeffk\":\"v\",\"\xEF\xBB\xBFk\":\"w\",\"k\":\"x\",\"\xEF\xBB\xBF\":1,\"\":2}",
        // Refused: an escape cut short, not hexadecimal, at the end, and a text without its end.
        R"({"a":"\u12","b":"\u0041"})",
        R"({"a":"\u12G4\u0030"})",
        R"({"a":"\uD83D\u12"})",
        R"({"a":"\u0041)",
        R"({"\u00":1})",
        "{\"a\":\"\\\xC3\xA9\"}",
        "{\"a\":\"\\u0041\xFF\"}",
        R"([{"a":"\u0041"},"\u00e9", "\u0041" : 1])",
    };
    std::vector<Bytes> all;
    for (const QByteArray& reply : replies) all.push_back(toBytes(viewOf(reply)));
    return all;
}

void run(ByteView input) {
    const QByteArray reply = toByteArray(input);
    if (!isSameParse(readingOf(reply), readingOf(withFewEscapes(reply)))) std::abort();
    QJsonParseError error;
    const QJsonDocument read = readReply(reply, &error);
    if (!isSameReading(readingOf(withExactNumbersOnly(reply)), readingOf(read, error))) std::abort();
}

}  // namespace vantelo::fuzz
