#include <gmock/gmock.h>

#include <QFile>

#include "platform/core/ByteReader.h"
#include "platform/core/Configuration.h"
#include "platform/core/UserSettings.h"

namespace vantelo {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

QString writeFile(const QString& name, const QByteArray& content) {
    QFile file(privateDataDirectory() + '/' + name);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

TEST(UserSettings, SurviveARestartInAFileOnlyTheOwnerReads) {
    const QString path = privateDataDirectory() + "/settings.json";
    UserSettings(path).set("realName", "张三");
    EXPECT_EQ(UserSettings(path).text("realName"), "张三");
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
    UserSettings(path).remove("realName");
    EXPECT_TRUE(UserSettings(path).text("realName").isNull());
}

TEST(UserSettings, DamagedFileIsSetAside) {
    const QString path = writeFile("settings.json", "{\"accountInfo\": [");
    UserSettings(path).set("channelId", "7");
    EXPECT_EQ(QFile(path + ".damaged").size(), 17);
    EXPECT_EQ(UserSettings(path).text("channelId"), "7");
}

TEST(Configuration, OverridesApplyAndABadSettingIsNamedButNotShown) {
    qputenv("VANTELO_CONFIG", writeFile("my.ini", "[screen]\nwidth = 320\n[server]\ncardVector = 5ecre7\n").toUtf8());
    EXPECT_EQ(numberSetting("screen/width", 320, 1000)(), 320);
    EXPECT_EQ(numberSetting("screen/height", 480, 1000)(), 667);
    hexSetting("server/cardVector", 8);
    EXPECT_THAT(Configuration::check,
                ThrowsMessage<ConfigurationError>(AllOf(HasSubstr("server/cardVector"), Not(HasSubstr("5ecre7")))));
}

TEST(Configuration, MisspeltOverrideIsAnError) {
    qputenv("VANTELO_CONFIG", writeFile("my.ini", "[server]\nadress = https://pay.example.com\n").toUtf8());
    EXPECT_THAT([] { Configuration::text("server/address"); },
                ThrowsMessage<ConfigurationError>(HasSubstr("server/adress")));
}

TEST(ByteReader, ReadPastTheEndFailsForGood) {
    const Bytes reply = "01 0203 0405 06"_hex;
    ByteReader in(reply);
    EXPECT_EQ(in.u8(), 0x01);
    EXPECT_EQ(in.u16(), 0x0203);
    EXPECT_EQ(in.u16LowFirst(), 0x0504);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.hex(2), "");
    EXPECT_EQ(in.u8(), 0);
    EXPECT_FALSE(in.ok());
}

TEST(Hex, RefusesOddAndForeignText) {
    EXPECT_EQ(fromHex("0aF1"), Bytes({0x0A, 0xF1}));
    EXPECT_EQ(fromHex("0aF"), std::nullopt);
    EXPECT_EQ(fromHex("0G"), std::nullopt);
}

}  // namespace
}  // namespace vantelo
