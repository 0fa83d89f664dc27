/*
 * Checks the library's DES, MAC, Base64, checksum and random functions in two ways. Fixed
 * published answers pin down the algorithms, and random keys and data of many lengths are compared
 * with the sandbox's own ciphers. The comparison covers the padding too, which differs between the
 * buffer calls and the driver calls. Input that does not fit has to be refused, by a code, an
 * empty buffer or a missing value depending on the function.
 */
#include <gmock/gmock.h>

#include <set>

#include "platform/core/Random.h"
#include "sandbox/wire/Ciphers.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Base64.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Checksums.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Mac.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/RandomBytes.h"

namespace vantelo::businesslib {
namespace {

using sandbox::decryptCbc;
using sandbox::decryptEcb;
using sandbox::encryptCbc;
using sandbox::encryptEcb;

// The count must not exceed the size, as nothing here checks it.
Bytes first(const Bytes& bytes, std::size_t count) {
    return {bytes.begin(), bytes.begin() + count};
}

TEST(Des, GivesThePublishedAnswers) {
    const Bytes key = "0123456789ABCDEF"_hex;
    // The text is 24 bytes long, exactly three blocks, so no padding enters the published answers.
    const ByteView fips81 = asBytes("Now is the time for all ");
    EXPECT_EQ(DES_Encrypt_ECB(key, fips81, DesKind::Single), "3FA40E8A984D4815 6A271787AB8883F9 893D51EC4B563B53"_hex);
    EXPECT_EQ(DES_Encrypt_CBC("1234567890ABCDEF"_hex, key, fips81, DesKind::Single),
              "E5C7CDDE872BF27C 43E934008C389C0F 683788499A7C05F6"_hex);
    EXPECT_EQ(DES_Decrypt("0101010101010101"_hex, "95F8A5E5DD31D900"_hex), "8000000000000000"_hex);
    // NIST SP 800-67, appendix B.
    EXPECT_EQ(drv_crypt_des_encrypt(kTripleDesEcb, concat(key, "23456789ABCDEF01 456789ABCDEF0123"_hex),
                                    asBytes("The qufck brown fox jump"))
                  .value,
              "A826FD8CE53B855F CCE21C8112256FE6 68D5C05DD9B6B900"_hex);
}

TEST(Des, BufferCallsAgreeWithOpenSslAndPadOnlyAPartialBlock) {
    for (std::size_t size = 0; size < 200; ++size) {
        // The loop index mixes the cases: a size divisible by 3 takes single DES with an 8-byte
        // key, and one divisible by 5 an empty initial value. Size 15 is thus single DES without
        // an initial value on a partial block.
        const DesKind kind = size % 3 ? DesKind::Triple : DesKind::Single;
        const Bytes key = Random::bytes(size % 3 ? 16 : 8).value(), iv = Random::bytes(size % 5 ? 8 : 0).value();
        const Bytes data = Random::bytes(size).value();
        // A partial block gets the byte 80 and then zeros, but whole blocks get nothing, so 16
        // bytes stay 16. The decrypting calls fill up their input in the same way.
        const Bytes blocks = size % 8 ? sandbox::padded(concat(data, "80"_hex)) : data;
        ASSERT_EQ(DES_Encrypt_ECB(key, data, kind), encryptEcb(key, blocks));
        ASSERT_EQ(DES_Decrypt_ECB(key, data, kind), decryptEcb(key, blocks));
        ASSERT_EQ(DES_Encrypt_CBC(iv, key, data, kind), encryptCbc(key, blocks, iv));
        ASSERT_EQ(DES_Decrypt_CBC(iv, key, data, kind), decryptCbc(key, blocks, iv));
    }
}

TEST(Des, DriverAgreesWithOpenSslAndPadsWithZeros) {
    for (std::size_t size = 1; size < 100; ++size) {
        const int mode = Random::below(4).value();
        // Odd modes are triple DES with a key of 16 or 24 bytes, even ones single DES with 8.
        const Bytes key = Random::bytes(mode % 2 ? 16 + 8 * Random::below(2).value() : 8).value(),
                    data = Random::bytes(size).value();
        const Bytes blocks = sandbox::padded(data);
        const Bytes expected = mode < kDesCbc ? encryptEcb(key, blocks) : encryptCbc(key, blocks);
        ASSERT_EQ(drv_crypt_des_encrypt(mode, key, data).value, expected);
        // Decryption returns the zero-filled blocks, as the padding does not tell how long the
        // data was.
        ASSERT_EQ(drv_crypt_des_decrypt(mode, key, expected).value, blocks);
    }
}

TEST(Des, RefusesWhatDoesNotFit) {
    const Bytes eight(8), sixteen(16);
    // Modes run from 0 to 3, so 4 is the first that does not exist.
    EXPECT_EQ(drv_crypt_des_encrypt(4, sixteen, eight), Result<>{68});
    EXPECT_EQ(drv_crypt_des_encrypt(kTripleDesEcb, eight, eight), Result<>{68});
    EXPECT_EQ(drv_crypt_des_encrypt(kDesCbc, sixteen, eight), Result<>{68});
    // The driver refuses 12 bytes of cipher text, where DES_Decrypt_ECB would fill them up to 16.
    EXPECT_EQ(drv_crypt_des_decrypt(kDesEcb, eight, Bytes(12)), Result<>{68});
    EXPECT_EQ(crypt_des_encrypt({}, eight), Result<>{68});
    EXPECT_EQ(crypt_des_decrypt(eight, {}), Result<>{69});
    EXPECT_EQ(DES_Encrypt_ECB(eight, eight, DesKind::Triple), Bytes());
    EXPECT_FALSE(Diversify(eight, eight));
    EXPECT_FALSE(MAC8583(eight, eight, DesKind::Triple));
    EXPECT_FALSE(GetMac({}, sixteen, Bytes(256)));
    EXPECT_FALSE(mac_ansi_x9_9(eight, Bytes(513)));
}

TEST(Mac, AgreesWithOpenSsl) {
    // Starts at 8 because the expected values take the last eight bytes of the data.
    for (std::size_t size = 8; size < 256; ++size) {
        const Bytes key = Random::bytes(16).value(), left = first(key, 8), iv = Random::bytes(8).value(),
                    data = Random::bytes(size).value();
        // Only the last eight bytes of longer data count. Data shorter than a block is filled with
        // 80 and zeros, as the last check of this test shows.
        ASSERT_EQ(Diversify(key, data), sandbox::diversify(key, ByteView(data).last(8)));
        ASSERT_EQ(GetMac({}, key, data), first(sandbox::retailMac(key, data), 4));
        // A leading block that enciphers to the initial value stands in for it.
        ASSERT_EQ(GetMac(iv, key, data), first(sandbox::retailMac(key, concat(decryptEcb(left, iv), data)), 4));
        const Bytes chained = encryptCbc(left, sandbox::padded(data));
        ASSERT_EQ(mac_ansi_x9_9(left, data), toBytes(ByteView(chained).last(8)));
    }
    const Bytes key = Random::bytes(16).value();
    EXPECT_EQ(Diversify(key, "010203"_hex), sandbox::diversify(key, "0102038000000000"_hex));
}

TEST(Mac, UnionPayMacEnciphersTheTextOfTheFoldedMessage) {
    for (const DesKind kind : {DesKind::Single, DesKind::Triple}) {
        const Bytes key = Random::bytes(kind == DesKind::Single ? 8 : 16).value();
        // The message is filled with zeros to two blocks and folded by XOR: 0123456789ABCDEF with
        // FFF1000000000000 gives FED2456789ABCDEF. The hex text of that is 16 characters, whose
        // first half is enciphered, mixed with the second half and enciphered again.
        const Bytes inner = xorBytes(encryptEcb(key, asBytes("FED24567")), asBytes("89ABCDEF"));
        const std::string expected = toHex(encryptEcb(key, inner)).substr(0, 8);
        // The MAC is itself text: the first eight hex characters of the result, not its first
        // eight bytes.
        EXPECT_EQ(asText(MAC8583(key, "0123456789ABCDEF FFF1"_hex, kind).value()), expected);
    }
}

TEST(Base64, FollowsRfc4648) {
    // The Chinese character is three bytes in UTF-8 and so encodes to four characters without
    // padding.
    for (const auto& [text, encoded] :
         {std::pair{"a", "YQ=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"中", "5Lit"}}) {
        EXPECT_EQ(Encode_Base64(text).value, encoded);
        EXPECT_EQ(asText(Decode_Base64(encoded).value), text);
    }
    // Refused in turn are missing padding, a character outside the alphabet, too much padding, and
    // data after the padding.
    for (const char* text : {"Zm9vYg", "Zm*v", "Y===", "YQ==YQ=="}) EXPECT_EQ(Decode_Base64(text).code, 255) << text;
    EXPECT_EQ(Encode_Base64("").code, 255);
    EXPECT_EQ(Encode_Base64(std::string(101, 'x')).code, 255);
}

TEST(Checksums, CrcIsModbus) {
    EXPECT_EQ(businesslib_crc16(asBytes("123456789")), 0x4B37);
    // With no input the register keeps its start value.
    EXPECT_EQ(businesslib_crc16({}), 0xFFFF);
}

TEST(RandomBytes, CoverExactlyTheirRangeAndDoNotRepeat) {
    for (const int limit : {8, 255}) {
        // Among 255 values, each comes up about 78 times in 20000 draws, so a value left out shows
        // a wrong range rather than bad luck. Zero must not appear.
        const Bytes drawn = businesslib_getrandom(20000, limit).value();
        const std::set<int> seen(drawn.begin(), drawn.end());
        EXPECT_EQ(seen.size(), limit);
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), limit);
    }
    EXPECT_NE(GetRamdom(16), GetRamdom(16));
}

}  // namespace
}  // namespace vantelo::businesslib
