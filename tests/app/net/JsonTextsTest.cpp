#include <gmock/gmock.h>

#include <QJsonArray>
#include <QJsonObject>

#include "app/net/JsonTexts.h"

namespace vantelo {
namespace {

QJsonObject read(const QByteArray& reply) {
    QJsonParseError error;
    const QJsonDocument document = readReply(reply, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << reply.toStdString();
    return document.object();
}

// A text of a reply, as written and as the JSON reader reads it as it came.
struct Text {
    const char* written;
    std::u16string_view meant;
};

const Text kTexts[] = {
    {R"(\n\t\r\b\f\/)", u"\n\t\r\b\f/"},
    {R"(\"\\ \\u0041 \\\u0041)", uR"("\ \u0041 \A)"},
    {R"(青\u79be\u0301\u00E9)", u"青禾\u0301é"},
    {R"(\ud83d\ude00 \uD83D\uDE00)", u"😀 😀"},
    // Lone surrogates, and a high one before another escape.
    {R"(\ud83d \ude00 \udc00\ud800 \uD800\u0041)",
     u"\xD83D \xDE00 \xDC00\xD800 \xD800"
     "A"},
    {R"(a\u0000b\u001f)", {u"a\0b\x1F", 4}},
    // Escapes that the reader reads its own way.
    {R"(\x\q\')", u"xq'"},
    // A byte order mark stays where it starts a text with escapes, and not where it starts one without.
    {R"(\ufeffx)", u"\uFEFFx"},
    {"\xEF\xBB\xBFx\\n", u"\uFEFFx\n"},
    {"\xEF\xBB\xBFx", u"x"},
    {"x\\ufeff", u"x\uFEFF"},
};

TEST(JsonTexts, EveryTextReadsAsTheReaderReadsItAsItCame) {
    for (const auto& [written, text] : kTexts) {
        const QString meant = QStringView(text).toString();
        const QByteArray reply = QByteArray(R"({"msg":")") + written + R"(","list":[")" + written + R"("]})";
        EXPECT_EQ(QJsonDocument::fromJson(reply)["msg"].toString(), meant) << written;
        const QJsonObject record = read(reply);
        EXPECT_EQ(record.value("msg").toString(), meant) << written;
        EXPECT_EQ(record.value("list")[0].toString(), meant) << written;
    }
}

TEST(JsonTexts, AReplyWithAnEscapeThatTheReaderRefusesIsRefusedWhole) {
    for (const char* refused :
         {R"({"code":"\u00\u0033\u0030"})", R"({"code":"\u003"})", R"({"code":"\u00G0"})", R"({"code":"\uD83D\u12"})",
          R"({"\u00":1,"code":"\u0030"})", R"({"msg":"\n","code":"\u0030)", R"({"msg":"\n","code":"\u0030\"})"}) {
        QJsonParseError asCame, error;
        QJsonDocument::fromJson(refused, &asCame);
        EXPECT_TRUE(readReply(refused, &error).isNull()) << refused;
        EXPECT_NE(asCame.error, QJsonParseError::NoError) << refused;
        EXPECT_EQ(error.error, asCame.error) << refused;
        EXPECT_EQ(withFewEscapes(refused), refused) << refused;
    }
}

// Records whose keys hold characters from U+E000 up and beyond U+FFFF, some kept as UTF-8 and others as UTF-16, of
// which the JSON reader finds only some as they come or as escapes once written out made them, with each key and its
// value.
struct Keys {
    const char* reply;
    std::vector<std::pair<QStringView, int>> entries;
};

const Keys kKeys[] = {
    {R"({"\uFF21":1,"\uD83D\uDE00\\":2})", {{u"Ａ", 1}, {u"😀\\", 2}}},
    {"{\"\\uFF21\":1,\"\xF0\x9F\x98\x80\":2}", {{u"Ａ", 1}, {u"😀", 2}}},
    {"{\"\xEF\xBC\xA1\":1,\"\\uD83D\\uDE00\":2,\"code\":3}", {{u"Ａ", 1}, {u"😀", 2}, {u"code", 3}}},
    {"{\"\xEF\xBB\xBF\xF0\x9F\x98\x80\":1,\"\\uFF21\":2}", {{u"😀", 1}, {u"Ａ", 2}}},
};

TEST(JsonTexts, EveryKeyIsFoundWithItsValue) {
    for (const auto& [reply, entries] : kKeys) {
        const QByteArray nested = QByteArray(R"({"data":{"list":[)") + reply + "]}}";
        for (const QJsonObject& record : {read(reply), read(nested).value("data")["list"][0].toObject()}) {
            EXPECT_EQ(record.size(), entries.size()) << reply;
            for (const auto& [key, value] : entries) EXPECT_EQ(record.value(key).toInt(-1), value) << reply;
        }
    }
}

TEST(JsonTexts, NothingIsCopiedWhereNoTextChanges) {
    const QByteArray reply = R"({"code":"0","msg":"交易成功","\\":"\\\"\u0000","data":[1.5,{"\uFF21":true}]})";
    EXPECT_TRUE(withFewEscapes(reply).isSharedWith(reply));
}

}  // namespace
}  // namespace vantelo
