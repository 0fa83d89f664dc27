/*
 * Checks AES, XCBC-MAC, SHA-1, long-number arithmetic and RSA against published answers and
 * against OpenSSL on random input. The AES and digest tests stand alone, while the arithmetic
 * tests share a fixture that converts between the library's digit arrays and OpenSSL's numbers.
 * Division, inverse and addition are checked first on digits chosen to be difficult, then modular
 * powers up to the largest length, and finally whole RSA operations with a test key.
 */
#include <gmock/gmock.h>
#include <openssl/bn.h>
#include <openssl/evp.h>

#include "platform/core/Random.h"
#include "sandbox/cards/RsaKey.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Aes.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/BigNumber.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Checksums.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Rsa.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Sha1.h"

namespace vantelo::businesslib {
namespace {

// Byte i holds the value i, the pattern that the published AES and XCBC examples use for keys and
// messages.
Bytes counting(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = i;
    return bytes;
}

// Takes whole blocks only. The final call that would add OpenSSL's padding is left out, so the
// result is exactly as long as the data.
Bytes encryptWithOpenSsl(const EVP_CIPHER* cipher, ByteView key, ByteView iv, ByteView data) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    Bytes result(data.size());
    int written = 0;
    EVP_EncryptInit(context, cipher, key.data(), iv.data());
    EVP_EncryptUpdate(context, result.data(), &written, data.data(), data.size());
    EVP_CIPHER_CTX_free(context);
    return result;
}

TEST(Aes, GivesTheAnswersOfFips197) {
    const AesBlock clear = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                            0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    for (const auto& [keyLength, expected] : {std::pair(16, "69C4E0D86A7B0430D8CDB78070B4C55A"),
                                              {24, "DDA97CA4864CDFE06EAF70A0EC0D7191"},
                                              {32, "8EA2B7CA516745BFEAFC49904B496089"}}) {
        AesContext context;
        aes_setkey_enc(context, counting(keyLength));
        const AesBlock cipher = aes_crypt_ecb(context, AesMode::Encrypt, clear);
        EXPECT_EQ(toHex(cipher), expected);
        // Decryption needs its own key schedule, so the context is set up anew before the way
        // back.
        aes_setkey_dec(context, counting(keyLength));
        EXPECT_EQ(aes_crypt_ecb(context, AesMode::Decrypt, cipher), clear);
    }
}

TEST(Aes, ModesAgreeWithOpenSsl) {
    for (std::size_t length = 1; length < 100; length += 7) {
        const Bytes key = Random::bytes(16).value(), iv = Random::bytes(16).value(),
                    data = Random::bytes(length).value();
        // Rounds up to whole blocks: 22 bytes give 37 / 16 * 16 = 32. The ECB call does this
        // filling itself and reports the unfilled length beside the blocks.
        const Bytes filled = resized(data, (length + 15) / 16 * 16);
        AesEcbOutput ecb, back;
        ASSERT_EQ(soft_aes_128_ecb_encode(key, data, ecb), 0);
        EXPECT_EQ(ecb.blocks, encryptWithOpenSsl(EVP_aes_128_ecb(), key, {}, filled));
        EXPECT_EQ(ecb.length, length);
        soft_aes_128_ecb_descode(key, ecb.blocks, back);
        EXPECT_EQ(back.blocks, filled);

        // The chain carries on from one call to the next.
        AesContext context;
        Bytes first, second, clear;
        soft_aes_128_cbc_enc_setkey(context, key, iv);
        soft_aes_128_cbc_enc(context, filled, first);
        soft_aes_128_cbc_enc(context, filled, second);
        // Both calls together must equal one encryption of the doubled data. If the second call
        // began again from the initial value, its first block would differ.
        EXPECT_EQ(concat(first, second), encryptWithOpenSsl(EVP_aes_128_cbc(), key, iv, concat(filled, filled)));
        soft_aes_128_cbc_descode(key, iv, first, clear);
        EXPECT_EQ(clear, filled);
    }
    Bytes output;
    // Key length, initial value length and data length each have their own code. Unlike the ECB
    // call, CBC refuses 20 bytes instead of filling them up.
    EXPECT_EQ(soft_aes_128_cbc_encode(Bytes(24), Bytes(16), Bytes(16), output), 0xA0053B);
    EXPECT_EQ(soft_aes_128_cbc_encode(Bytes(16), Bytes(8), Bytes(16), output), 0xA0053C);
    EXPECT_EQ(soft_aes_128_cbc_encode(Bytes(16), Bytes(16), Bytes(20), output), 0xA0053E);
}

TEST(Aes, XcbcGivesTheAnswersOfRfc3566) {
    // The lengths cover the empty message, partial blocks and exact multiples of 16, because XCBC
    // finishes a full last block with a different key than a padded one.
    const std::pair<Bytes, std::string_view> cases[] = {
        {counting(0), "75F0251D528AC01C4573DFD584D79F29"},  {counting(3), "5B376580AE2F19AFE7219CEEF172756F"},
        {counting(16), "D2A246FA349B68A79998A4394FF7A263"}, {counting(20), "47F51B4564966215B8985C63055ED308"},
        {counting(32), "F54F0EC8D2B9F3D36807734BD5283FD4"}, {counting(34), "BECBB3BCCDB518A30677D5481FB6B4D8"},
        {Bytes(1000), "F0DAFEE895DB30253761103B5D84528F"},
    };
    for (const auto& [message, expected] : cases) {
        Bytes mac;
        EXPECT_EQ(soft_aes_xcbc_mac_128(counting(16), message, mac), 0);
        EXPECT_EQ(toHex(mac), expected);
    }
}

TEST(Digests, GiveThePublishedAnswersAndAgreeWithOpenSsl) {
    EXPECT_EQ(GetCrc16(asBytes("abc")), 0x5749);
    EXPECT_EQ(toHex(SHA1(asBytes("abc"))), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(toHex(SHA1(Bytes(1'000'000, 'a'))), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    // Lengths below 200 pass the points where SHA-1's padding and length field no longer fit into
    // the last 64-byte block, first at 56 bytes.
    for (std::size_t length = 0; length < 200; ++length) {
        const Bytes data = Random::bytes(length).value();
        // The cut may fall at 0 or at the very end, so an empty update on either side is tested
        // too.
        const std::size_t cut = Random::below(length + 1).value();
        Sha1Context context;
        SHA1Init(context);
        SHA1Update(context, ByteView(data).first(cut));
        SHA1Update(context, ByteView(data).subspan(cut));
        EXPECT_EQ(SHA1Final(context), sandbox::sha1(data)) << length;
    }
}

using Digits = std::vector<Digit>;

// OpenSSL's arithmetic, on and for numbers of one length.
class BigNumbers : public testing::Test {
protected:
    // The context is already created when this runs, since members are initialised before the
    // constructor's body. Numbers taken from it belong to it and stay valid until the destructor
    // frees it, so no test frees them.
    BigNumbers() { BN_CTX_start(context); }
    ~BigNumbers() override { BN_CTX_free(context); }

    // Without an argument this gives a zero that serves as a place for OpenSSL's results. A digit
    // is 32 bits, hence four bytes for each.
    BIGNUM* theirs(const Digits& number = {}) {
        Bytes bytes(4 * number.size());
        BN_Bn2bin(bytes, number);
        return BN_bin2bn(bytes.data(), bytes.size(), BN_CTX_get(context));
    }
    // Compares values, so leading zero digits in the library's fixed-length result make no
    // difference.
    void expectSame(const Digits& ours, const BIGNUM* expected) { EXPECT_EQ(BN_cmp(theirs(ours), expected), 0); }

    // Rich in the digits at which estimates and carries go wrong.
    static Digits awkward(std::size_t length, std::size_t significant) {
        constexpr Digit kEdges[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
        Digits number(length);
        BN_Bin2Bn(number, Random::bytes(4 * significant).value());
        // Digits are stored from the lowest up. Those from the significant count onwards stay
        // zero, which makes a short number in a long array.
        for (std::size_t i = 0; i < significant; ++i)
            if (Random::below(2).value()) number[i] = kEdges[Random::below(std::size(kEdges)).value()];
        return number;
    }

    BN_CTX* context = BN_CTX_new();
};

TEST_F(BigNumbers, DivisionInverseAndGcdAgreeWithOpenSsl) {
    for (int round = 0; round < 300; ++round) {
        // The 62 digits of every third round are 1984 bits, the longest size that the tests of
        // powers reach as well.
        const std::size_t length = round % 3 == 0 ? 62 : 1 + Random::below(8).value();
        const Digits a = awkward(length, length);
        // BN_Div works in place: rest goes in as the dividend and comes out as the remainder, so
        // it starts as a copy of a.
        Digits d = awkward(length, 1 + Random::below(length).value()), result(length), rest = a;
        if (round % 4 == 0) d.back() = 0xFFFFFFFF;
        // Replaces 0 and 1 by 2, since division by zero has no answer and modulo 1 every number is
        // the same.
        if (BN_Bits(BigNumberView(d).first(BN_Digits(d))) < 2) d[0] = 2;

        BIGNUM *expected = theirs(), *expectedRest = theirs();
        ASSERT_TRUE(BN_Div(result, rest, d));
        BN_div(expected, expectedRest, theirs(a), theirs(d), context);
        expectSame(result, expected);
        expectSame(rest, expectedRest);

        ASSERT_TRUE(BN_Gcd(result, a, d));
        BN_gcd(expected, theirs(a), theirs(d), context);
        expectSame(result, expected);

        // OpenSSL returns null when the two numbers have a common factor, and the library must
        // then report failure too.
        const bool hasInverse = BN_mod_inverse(expected, theirs(a), theirs(d), context);
        ASSERT_EQ(BN_ModInv(result, a, d), hasInverse);
        if (hasInverse) expectSame(result, expected);

        Digits sum(length);
        // The sum wraps at the array's length, and subtracting must give back the number with a
        // borrow equal to the carry. With one digit, FFFFFFFF + 1 is 0 with carry 1, and 0 - 1 is
        // FFFFFFFF with borrow 1.
        const Digit carry = BN_Add(0, sum, a, d);
        EXPECT_EQ(BN_Sub(0, sum, sum, d), carry);
        EXPECT_EQ(sum, a);
    }
}

TEST_F(BigNumbers, PowersAgreeWithOpenSslUpTo1984Bits) {
    for (const std::size_t length : {1, 3, 4, 5, 64, 127, 128, 247, 248}) {
        Bytes modulus = Random::bytes(length).value(), expected(length);
        // Keeps the top byte from being zero, so the modulus has its full length and is at least
        // 2. Its lowest bit stays random in longer numbers, and even moduli occur as well.
        modulus[0] |= 0x02;
        const Bytes base = Random::bytes(length).value(), exponent = Random::bytes(length).value();
        const auto number = [&](const Bytes& bytes) { return BN_bin2bn(bytes.data(), length, theirs()); };
        BIGNUM* power = theirs();
        BN_mod_exp(power, number(base), number(exponent), number(modulus), context);
        // Pads with leading zeros, because rsaPower returns as many bytes as the modulus has.
        BN_bn2binpad(power, expected.data(), length);
        EXPECT_EQ(rsaPower(modulus, exponent, base), expected) << length;
    }
    // A modulus of zero gives no result.
    EXPECT_EQ(rsaPower(Bytes(8), "03"_hex, "02"_hex), std::nullopt);
}

TEST(Rsa1024, EncryptionKeepsLeadingZerosAndDecryptionStripsThem) {
    const sandbox::RsaKey& key = sandbox::RsaKey::named("test", 128, 65537);
    const Bytes secret = "0123456789ABCDEF"_hex, cipher = RSA1024_Encrypt(key.modulus, secret).value();
    EXPECT_EQ(key.applyPrivate(cipher), concat(Bytes(120), secret));
    // One byte more than the modulus is passed in, and the leading EE must be ignored.
    EXPECT_EQ(RSA1024_Decrypt(key.modulus, key.privateExponent, concat(0xEE, cipher)), secret);
    // One to any power is one, which shows the 127 leading zeros plainly.
    EXPECT_EQ(RSA1024_Encrypt(key.modulus, "01"_hex), concat(Bytes(127), 0x01));
    EXPECT_EQ(RSA1024_Decrypt(key.modulus, key.privateExponent, {}), std::nullopt);
}

}  // namespace

}  // namespace vantelo::businesslib
