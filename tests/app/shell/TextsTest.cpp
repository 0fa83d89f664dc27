#include <gmock/gmock.h>

#include <QProcess>

#include "app/net/Cryptor.h"
#include "app/net/Util.h"
#include "app/shell/ChineseString.h"
#include "app/shell/TextTools.h"
#include "app/shell/ValidateString.h"
#include "platform/core/Configuration.h"
#include "sandbox/wire/ThreadClock.h"

namespace vantelo {
namespace {

TEST(Amount, IsExactWhereSinglePrecisionIsNot) {
    for (const char* text : {"0.00", "0.10", "16384.03", "49999.99", "131072.01", "9999999999.99", "-0.05"})
        EXPECT_EQ(Amount::parse(QString(text))->text(), text);
    EXPECT_EQ(Amount::fromText(u"16.05").textWithSixDecimals(), "16.050000");
    EXPECT_GT(Amount::fromText(u"262144.01"), Amount::fromText(u"262144"));
    EXPECT_EQ(ValidateString::validateAmont("¥ 12.5"), Amount::fromFen(1250));
}

TEST(Amount, ReadsPlainDecimalsOnly) {
    const std::pair<QString, std::int64_t> readable[] = {{"7.", 700},       {".5", 50},     {" 3 ", 300},
                                                         {"1.004999", 100}, {"1.005", 101}, {"0.999", 100}};
    for (const auto& [text, fen] : readable) EXPECT_EQ(Amount::parse(text), Amount::fromFen(fen)) << text.toStdString();
    for (const char* text : {"", ".", "-", "1e3", "1,000", "1.2.3", "12元", "１２", "99999999999999999999"})
        EXPECT_EQ(Amount::parse(QString(text)), std::nullopt) << text;
}

QString opensslDes(const QByteArray& clear, const QByteArray& key, const QByteArray& vector) {
    QProcess openssl;
    openssl.start("openssl", {"enc", "-des-cbc", "-provider", "legacy", "-provider", "default", "-a", "-A", "-K",
                              key.toHex(), "-iv", vector});
    openssl.write(clear);
    openssl.closeWriteChannel();
    EXPECT_TRUE(openssl.waitForFinished());
    return openssl.readAllStandardOutput().trimmed();
}

TEST(Cryptor, AgreesWithTheOpensslCommand) {
    for (const QByteArray clear : {"", "123456", "6222000000007314", "6217000000005829137"})
        EXPECT_EQ(Cryptor::encryptUseDES(clear), opensslDes(clear, "71946385", "3a7c15e2940b6dc8"));
    EXPECT_FALSE(Cryptor::encryptUseDES("123456", "short").has_value());
    EXPECT_TRUE(Cryptor::encryptUseDES(QString(1023, '1')).has_value());
    EXPECT_FALSE(Cryptor::encryptUseDES(QString(1024, '1')).has_value());
}

TEST(Cryptor, KeyAndVectorAreSettings) {
    Configuration::set("server/cardKey", "K3y-2024");
    Configuration::set("server/cardVector", "0011223344556677");
    EXPECT_EQ(Cryptor::cardKey(), "K3y-2024");
    EXPECT_EQ(Cryptor::encryptUseDES("6222000000007314"),
              opensslDes("6222000000007314", "K3y-2024", "0011223344556677"));
}

TEST(TextTools, NumbersAreCheckedAsAWhole) {
    for (const char* number : {"13800000001", "14700000001", "17050000001"})
        EXPECT_TRUE(checkPhoneNumInput(number)) << number;
    for (const char* number : {"", "15400000001", "17010000001", "138000000012", "13800000001\n"})
        EXPECT_FALSE(checkPhoneNumInput(number)) << number;
    EXPECT_TRUE(checkIdentityCardNumberInput("11010119900307001X"));
    for (const char* number : {"11010119900307001x", "110101199013070011", "110101900307001"})
        EXPECT_FALSE(checkIdentityCardNumberInput(number)) << number;
}

TEST(TextTools, MasksNeverCutPastTheEnd) {
    EXPECT_EQ(masked("6222000000007314", 4, 4), "6222********7314");
    EXPECT_EQ(masked("13800000001", 3, 4, 5), "138*****0001");
    EXPECT_EQ(masked("123456", 4, 4), "1234*56");
    EXPECT_EQ(masked({}, 4, 4), "");
}

TEST(TextTools, ANumberIsReadAsWrittenAndATextAsLongAsAReplyIsNone) {
    EXPECT_EQ(percentText("0.0060"), "0.60%");
    EXPECT_EQ(numberOf("0." + QString(323, '0') + "5"), 5e-324);
    EXPECT_EQ(percentText("费率"), "0.00%");
    const QString tooLong = QString(1 << 20, '1');
    // The thread's own time, which a busy machine does not lengthen; reading the text would take some 100 ms.
    const ThreadClock::time_point start = ThreadClock::now();
    EXPECT_EQ(numberOf(tooLong), 0);
    EXPECT_EQ(percentText(tooLong), "0.00%");
    EXPECT_LT(ThreadClock::now() - start, 20ms);
}

TEST(VirtualSerial, EndsBeforeTheFirstE) {
    EXPECT_EQ(Util::getVirtualSn("20150000000001E0E"), "20150000000001");
    EXPECT_FALSE(Util::getVirtualSn("E1").isNull());
    EXPECT_TRUE(Util::getVirtualSn("2015").isNull());
}

TEST(ChineseString, SortsBareNamesByPinyinInitial) {
    // 㐀 (qiu) is a character that the pinyin collation does not place, and 1 one that has no pinyin.
    const QStringList sorted =
        ChineseString::sortArray({"浙江", " 《重庆》\n", "㐀山", "福建", "dali", "（）", "1号", "北 京", "安徽"});
    EXPECT_EQ(sorted, (QStringList{"", "1号", "安徽", "北京", "重庆", "dali", "福建", "㐀山", "浙江"}));
}

}  // namespace
}  // namespace vantelo
