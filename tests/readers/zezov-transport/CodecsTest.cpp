#include "platform/core/Random.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Des.h"
#include "readers/zezov-transport/GA_ValidateSignalResult.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov-transport/TrackData.h"
#include "sandbox/readers/zezov/ZezovFrames.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::zezov {
namespace {

using sandbox::withZezovCrc8;

QString times(const char* hex, int count) {
    return QString(hex).repeated(count);
}

TEST(ZezovChecksums, MatchTheirCheckValues) {
    EXPECT_EQ(ComputeCrc8(asBytes("123456789")), 0xF4);
    EXPECT_EQ(ComputeCrc16(asBytes("123456789"), 0), 0x31C3);
    EXPECT_EQ(SpecialCheckByte(asBytes("abc")), 0xA5);
    EXPECT_TRUE(validateSpCrc({}) && validateSpCrc("C4"_hex) && !validateSpCrc("C5"_hex));
}

TEST(ZezovConversions, ReadAndWriteTexts) {
    EXPECT_EQ(hexStringToBytes("aBC"), "0ABC"_hex);
    EXPECT_EQ(hexStringToBytes("1G"), "01"_hex);
    // The validator's own conversion leaves an odd last digit out instead.
    EXPECT_EQ(GA_ValidateSignalResult::hexStringToBytes("aBC"), "AB"_hex);
    EXPECT_EQ(GA_ValidateSignalResult::hexStringToBytes("1"), Bytes());
    EXPECT_EQ(hexStringToUnsignedChar(""), 0);
    EXPECT_EQ(hexStringToInt("1F4x9"), 500U);
    EXPECT_EQ(hexStringToAscii("41424"), "AB");
    EXPECT_EQ(convertIntTo2ByteString(0x103E8), "03E8");
    EXPECT_EQ(convertIntToByteString_OneDigitToOneByte("1x3"), "010003");
    EXPECT_EQ(convertBitStringToUnsignedChar("1000x0011"), 0x81);
    EXPECT_EQ(countOccurencesOfString("aaaaa", "aa"), 2);
    EXPECT_TRUE(isNumeric("") && !isNumeric("1٢") && !isContainString("a", ""));
    EXPECT_TRUE(isValidSubstringRange(4, 3, 1) && !isValidSubstringRange(4, 4, 0) && !isValidSubstringRange(4, 3, 2));
    EXPECT_EQ(appendZeroPadding(times("11", 8)), times("11", 8) + times("00", 8));
    EXPECT_EQ(appendPKCS7Padding(times("11", 5)), times("11", 5) + "030303");
    EXPECT_EQ(addLeadingZero("12345", 4), "00012345");
    for (const auto& [code, digits] : {std::pair(156, 2), {392, 0}, {48, 3}, {998, 2}, {999, -1}})
        EXPECT_EQ(getCurrencyMinorUnitByCurrencyCode(code), digits);
}

TEST(ZezovTlv, ParsesFlatAndStopsAtWhatIsIncomplete) {
    const std::pair<QString, TextDict> cases[] = {
        {"5A0299885F2403251231", {{"5A", "9988"}, {"5F24", "251231"}}},
        {"70035A0111DF820300", {{"70", "5A0111"}, {"DF8203", ""}}},
        {"9C01019C010200005A0111", {{"9C", "02"}}},
        {"9C0100DF4101", {{"9C", "00"}}},
        {"DF", {}},
        {"5A8200", {}},
        {"5A830001AA5B8501BB", {{"5A", "AA"}, {"5B", "BB"}}},
        {"5A80" + times("11", 128), {{"5A", times("11", 128)}}},
    };
    for (const auto& [tlv, values] : cases) EXPECT_EQ(convertTlvHexStringToDict(tlv), values) << tlv.toStdString();
}

TEST(ZezovTlv, NamesFiltersAndWritesElements) {
    EXPECT_EQ(decodeTlv("C403123FFFCC02201FC30177"),
              (TextDict{{"C4", "123FFF"}, {"maskedPAN", "123FF"}, {"CC", "201F"}, {"serviceCode", "201"}}));
    EXPECT_EQ(decodeTlv("C30177C60188"),
              (TextDict{{"C3", "77"}, {"reversalKsn", "77"}, {"C6", "88"}, {"encReversalMessage", "88"}}));
    EXPECT_EQ(filterTlv("9F26810111"
                        "5A0122"
                        "950133",
                        {"95", "9F26"}),
              "9501339F26810111");
    for (const auto& [size, length] : {std::pair(127, "7F"), {128, "8180"}, {256, "820100"}})
        EXPECT_EQ(convertTlvDictToHexString({{"C2", times("AB", size)}}), "C2" + (length + times("AB", size)));
    EXPECT_EQ(convertTlvDictToHexString({{"C1", "00"}, {"C2", times("AB", 65536)}}), "");
}

TEST(ZezovDes, MatchesThePublishedVectorsAndRefusesPartBlocks) {
    // FIPS 81, tables B1 and C1.
    const Bytes key = "0123456789ABCDEF"_hex, text = toBytes(asBytes("Now is t"));
    EXPECT_EQ(GA_DES_SC::encrypt(text, key), "3FA40E8A984D4815"_hex);
    EXPECT_EQ(GA_DES_SC::decrypt("3FA40E8A984D4815"_hex, key), text);
    EXPECT_EQ(GA_DES_SC::encrypt_CBC(text, key, "1234567890ABCDEF"_hex), "E5C7CDDE872BF27C"_hex);
    for (const std::size_t keyLength : {16, 24}) {
        const Bytes tripleKey = Random::bytes(keyLength).value(), data = Random::bytes(32).value();
        EXPECT_EQ(GA_TripleDES_SC::encrypt_CBC(data, tripleKey), sandbox::encryptCbc(tripleKey, data));
        EXPECT_EQ(GA_TripleDES_SC::decrypt(data, tripleKey), sandbox::decryptEcb(tripleKey, data));
        EXPECT_EQ(GA_TripleDES_SC::decrypt_CBC(Bytes(9), tripleKey), Bytes());
    }
}

Bytes nameField(std::string name) {
    name.resize(26, '0');
    return toBytes(asBytes(name));
}

Bytes sealed(Bytes block) {
    block.resize(block.size() / 8 * 8 + 7);
    return sandbox::encryptCbc(sandbox::zezovTransportKey(), withZezovCrc8(block));
}

const Bytes kMasked = "10 622575 8155"_hex, kWhole = "10 6225750000368155FFFF"_hex, kExpiry = "4912"_hex;
const Bytes kKsn(10, 0x4B);

TEST(ZezovTrackData, EveryFormatGivesItsFieldsAndNoCutPacketGivesAny) {
    const QString masked = "622575XXXXXX8155", whole = "6225750000368155";
    const std::pair<Bytes, TextDict> cases[] = {
        {"02 00 00"_hex, {{"formatID", "02"}, {"maskedPAN", ""}, {"timeStamp", ""}, {"encTrack3", ""}}},
        {concat("02 00 9A"_hex, kMasked, kKsn, Bytes(8, 0x77), Bytes(24, 0x22)),
         {{"maskedPAN", masked}, {"timeStamp", times("77", 8)}, {"encTrack2", times("22", 24)}}},
        {concat("54 00 CD 04 622575 8155"_hex, kExpiry, "0201"_hex, Bytes(64, 0x11), Bytes(56, 0x33)),
         {{"maskedPAN", "6225758155"}, {"serviceCode", "201"}, {"encTrack3", times("33", 56)}}},
        {concat("16 10 6225 8155"_hex, kExpiry, nameField("LI LEI^49"), kKsn, Bytes(64, 0x11)),
         {{"formatID", "22"},
          {"maskedPAN", "6225XXXXXXXX8155"},
          {"cardHolderName", "LI LEI"},
          {"encTracks", times("11", 64)}}},
        {concat("1C 0000"_hex, kMasked, kExpiry, nameField(""), kKsn, "0000 4F 25"_hex, Bytes(18)),
         {{"track1Length", "4F"}, {"track2length", "25"}, {"track3Length", "0"}, {"ksn", times("4B", 10)}}},
        {concat(0x36, kMasked, kExpiry, nameField("LI LEI ^49"), kKsn, "4F 25"_hex, Bytes(120, 0x11)),
         {{"cardholderName", "LI LEI"}, {"expiryDate", "4912"}, {"encTracks", times("11", 120)}}},
        {concat(0x46, kWhole, kExpiry, kKsn, 37, 3, Bytes(40, 'A'), Bytes(108, 'B'), Bytes(8, 0x77), "201F"_hex),
         {{"maskedPAN", whole},
          {"track2Length", "37"},
          {"encTrack2", times("A", 40)},
          {"encTrack3", times("B", 8)},
          {"serviceCode", "201"}}},
        {concat(0x55, kWhole, kExpiry, Bytes(16, 0x66), Bytes(16, 0x4B), 37, 0, Bytes(40, 0x22), Bytes(104),
                "101F"_hex),
         {{"PAN", whole}, {"encWorkingKey", times("66", 16)}, {"encTrack2", times("22", 40)}, {"serviceCode", "101"}}},
        {concat(0x64, kMasked, kExpiry, Bytes(16), "00000001 00000002"_hex, 37, 0, Bytes(80, 0x22), "101F"_hex),
         {{"iccNo", "00000002"}, {"encTrack2", times("22", 24)}, {"encTrack3", ""}, {"PAN", ""}}},
        {withZezovCrc8("61 0D C404 36325835 CC02 201F CB01 77"_hex),
         {{"maskedPAN", "62X5"}, {"serviceCode", "201"}, {"finalMessage", "77"}, {"track2Length", "0"}}},
        {concat("60 01 000000 C7 30"_hex,
                sealed(concat("A010 10 6225FF 8155 03 ABCF"_hex, 0, Bytes(80, 0x11), 37, Bytes(48, 0x22), kMasked,
                              kMasked)),
                0x00),
         {{"productType", "1"},
          {"trackEncoding", "BCD"},
          {"maskedPAN", "6225XXXXXXXX8155"},
          {"ksn", "ABC"},
          {"encTrack1", ""},
          {"encTrack2", times("22", 48)},
          {"track3length", "0"},
          {"SSAN", masked}}},
    };
    for (const auto& [packet, fields] : cases) {
        SCOPED_TRACE(toHex(ByteView(packet).first(3)));
        const TextDict card = decodeTrackDataPacketFormat(packet, kLegacyClient);
        for (const auto& [key, value] : fields.asKeyValueRange()) EXPECT_EQ(card.value(key, "absent"), value);
        for (std::size_t size = 0; size < packet.size(); ++size)
            EXPECT_EQ(decodeTrackDataPacketFormat(ByteView(packet).first(size), kLegacyClient).keys(),
                      QStringList{"Error"});
    }
    EXPECT_EQ(decodeTrackDataPacketFormat(concat(cases[8].first, ByteView(kWhole).subspan(1), 0), 4)["PAN"], whole);
    EXPECT_EQ(decodeTrackDataPacketFormat(cases[9].first, kIntegratedClient)["finalMessage"],
              "C40436325835CC02201FCB0177");
}

TEST(ZezovTrackData, SaysWhatIsWrongWithAPacket) {
    const std::pair<Bytes, const char*> cases[] = {
        {"99 00 00"_hex, "Card format is not support, please update API."},
        {"61 00 FF"_hex, "CRCError"},
        {concat("60 01 000000 80 00"_hex, Bytes(8), 0x00), "CRCError"},
        {concat("60 01 000000 80 00"_hex, Bytes(9), 0x00), "CRCError"},
        {concat("60 01 000000 81 00"_hex, sealed(Bytes(4)), 0x00), "CardDataLengthNotMatch 2"},
        {concat(0x55, 21, Bytes(192)), "CardDataLengthNotMatch 2"},
    };
    for (const auto& [packet, error] : cases)
        EXPECT_EQ(decodeTrackDataPacketFormat(packet, kIntegratedClient), (TextDict{{"Error", error}}))
            << toHex(packet);
}

TEST(ZezovTrackData, TheSwipersTlvFormatIsDeciphered) {
    const Bytes block = sealed(concat("01 06"_hex, kMasked, "02 0B"_hex, kWhole, "05 02 4912 0A 01 22 63 01 00"_hex));
    Bytes packet = withZezovCrc8(concat("65 00 000000"_hex, bigEndian(block.size(), 2), block));
    EXPECT_EQ(decodeTrackDataPacketFormat_TlvFormat(packet), (TextDict{{"formatID", "65"},
                                                                       {"maskedPAN", "622575XXXXXX8155"},
                                                                       {"PAN", "6225750000368155"},
                                                                       {"expiryDate", "1249"},
                                                                       {"encTrack2", "22"}}));
    packet[9] ^= 1;
    EXPECT_EQ(decodeTrackDataPacketFormat_TlvFormat(packet)["Error"], "CRCError");
    packet.pop_back();
    EXPECT_EQ(decodeTrackDataPacketFormat_TlvFormat(packet)["Error"], "CardDataLengthNotMatch 1");
}

}  // namespace
}  // namespace vantelo::zezov
