#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sdk/BusinessLib/OrvekServer/libcomm/CConvert.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/CommonFile.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Tlv.h"
#include "sdk/Common.h"
#include "sdk/Convert.h"
#include "sdk/PlatformHost.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RefusedWrites.h"

namespace vantelo::businesslib {
namespace {

using sdk::Common;
using sdk::Convert;

TEST(Conversions, EachFamilyOfHexadecimalTextKeepsItsOwnRules) {
    EXPECT_EQ(Convert::hexStringToBytes("0A 1b"), "0A1B"_hex);
    EXPECT_EQ(Convert::hexStringToBytes(""), Bytes());
    EXPECT_FALSE(Convert::hexStringToBytes("ABC") || Convert::hexStringToBytes({}) || c_convert_hex_to_u8("ABC"));
    EXPECT_EQ(Convert::hexStringToString("e4b8ad"), "中");
    EXPECT_EQ(Convert::bytesToHexString("00 0F A0 01"_hex, 1, 2), "0fa0");
    EXPECT_TRUE(Convert::bytesToHexString("00 0F A0 01"_hex, 3, 2).isNull());
    EXPECT_EQ(c_convert_hex_string_to_u8("aB1xC"), "AB10"_hex);
    EXPECT_EQ(businesslib_strtohex("aB1xC"), "AB0F"_hex);
    EXPECT_EQ(string2uint8(std::string(600, '1')).size(), 255);
}

TEST(Conversions, NumbersAndPackedDigits) {
    using enum BcdAlignment;
    EXPECT_EQ(Convert::bytesToDecString("FF 0102"_hex, 1, 2), "258");
    EXPECT_EQ(Convert::bytesToLld(Bytes(8, 0xFF), 0, 8), -1);
    EXPECT_EQ(Convert::decStringToBytes("  258x", 3), "000102"_hex);
    EXPECT_THROW(Convert::bytesToLld(Bytes(2), 1, 2), std::out_of_range);
    EXPECT_THROW(Convert::lldToBytes(1, 9), std::out_of_range);
    EXPECT_EQ(Convert::merge({"AB", QByteArray("\x01"), 7}), "414201"_hex);
    EXPECT_EQ(c_convert_asc_to_bcd("123", Right), "0123"_hex);
    EXPECT_EQ(c_convert_asc_to_bcd("123", Left), "1230"_hex);
    EXPECT_EQ(c_convert_bcd_to_int("0123"_hex, 3, Right), 123);
    EXPECT_EQ(c_convert_bcd_to_asc("0123"_hex, 3, Left), "012");
    EXPECT_FALSE(c_convert_bcd_to_int("0123"_hex, 5, Right));
    EXPECT_EQ(c_convert_dec_to_bcd(12345, 2), "2345"_hex);
    EXPECT_EQ(c_convert_int_to_binary(0x105), "00000101");
}

TEST(Conversions, JsonForHostsRoundTripsAControlCharacter) {
    const QJsonValue object = Common::jsonStringToObject(R"({"track":"?\u000b"})");
    EXPECT_EQ(Common::jsonStringToObject(Common::jsonObjectToString(object))["track"].toString(), "?\x0B");
    EXPECT_TRUE(Common::jsonStringToObject("{").isUndefined());
    EXPECT_TRUE(Common::jsonObjectToString(1).isNull());
}

TEST(Tlv, WalkStopsAtTheFirstMalformedObject) {
    const Bytes longOne = encodeTlv(0xDF8101, Bytes(300));
    const Bytes sound = concat("9F02 02 9908 00 00"_hex, longOne);
    EXPECT_TRUE(walkTlvs(sound).isComplete);
    for (const Bytes& tail : {"57 02 01"_hex, "9F"_hex, "57 80"_hex, "57 84 FFFFFFFF"_hex, "9F81818101 00"_hex}) {
        const Bytes bytes = concat(sound, tail);
        const TlvWalk walk = walkTlvs(bytes);
        EXPECT_FALSE(walk.isComplete || walk.find(0x99));
        ASSERT_EQ(walk.objects.size(), 2);
        EXPECT_EQ(toBytes(walk.find(0xDF8101)->whole), longOne);
    }
}

TEST(CommonFile, ReadsAndWritesAtOffsetsAndFindsGlyphs) {
    const QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    sdk::installPlatformHost();
    const LogCapture log;
    EXPECT_FALSE(common_file_read(0, 1) || common_file_close() || businesslib_getgb2312char(0xB0A1));
    EXPECT_FALSE(common_file_open("HZK16", "rb"));

    const Bytes glyph(32, 0x5A);
    ASSERT_TRUE(common_file_open("HZK16", "wb+"));
    EXPECT_EQ(common_file_write(45120, glyph), 32);
    EXPECT_EQ(common_file_getsize(), 45152);
    EXPECT_EQ(common_file_read(45150, 8), "5A5A"_hex);
    EXPECT_FALSE(common_file_read(-1, 1));
    EXPECT_TRUE(common_file_close());
    EXPECT_EQ(businesslib_getgb2312char(0xB0A1), glyph);
    EXPECT_FALSE(businesslib_getgb2312char(0xB0A2) || businesslib_getgb2312char(0x41));

    EXPECT_TRUE(common_file_test());
    EXPECT_THAT(log.text().toStdString(),
                testing::ContainsRegex(R"(\[file:CommonFile.cpp,line:[0-9]+,)"
                                       R"(api:common_file_test\(\)\]debug_array = abcdefg_h)"));
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file opened to be written is written as it is closed, whole or not at all: the disk holds what it held until then.
TEST(CommonFile, WrittenFileIsWrittenWholeAsItIsClosedOrLeftAsItWas) {
    const QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    sdk::installPlatformHost();
    const struct {
        const char* mode;
        long offset;
        QByteArray after;
    } modes[] = {
        {"wb", 2, QByteArray("\0\0xy", 4)}, {"ab", 0, "glyphsxy"}, {"rb+", 1, "gxyphs"}, {"a+", 9, "glyphsxy"}};
    for (const auto& each : modes) {
        SCOPED_TRACE(each.mode);
        QFile::remove("HZK16");
        ASSERT_TRUE(common_file_open("HZK16", "wb") && common_file_write(0, asBytes("glyphs")) && common_file_close());
        ASSERT_TRUE(common_file_open("HZK16", each.mode));
        EXPECT_EQ(common_file_write(each.offset, asBytes("xy")), 2);
        EXPECT_EQ(contentOf("HZK16"), "glyphs");
        EXPECT_TRUE(common_file_close());
        EXPECT_EQ(contentOf("HZK16"), each.after);
    }
    EXPECT_FALSE(common_file_open("gone", "r+"));

    expectRefusedWritesKeepTheFolder(folder.path(), "is not written, and keeps what it held", [] {
        const Bytes glyphs(45152, 0x5A);
        return common_file_open("HZK16", "wb+") && common_file_write(0, glyphs) && common_file_close();
    });
}

}  // namespace
}  // namespace vantelo::businesslib
