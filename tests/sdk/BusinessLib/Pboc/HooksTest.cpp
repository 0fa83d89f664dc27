#include <gmock/gmock.h>

#include "sandbox/cards/RsaKey.h"
#include "sandbox/wire/Ciphers.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "tests/sdk/BusinessLib/Pboc/KernelRig.h"

namespace vantelo::businesslib::pboc {
namespace {

// The kernel's certificates and signatures come through this, so it is held to what EMV allows and no more.
TEST(KernelHooks, PublicKeyOperationKeepsTheLengthsAndExponentsOfEmv) {
    for (const auto& [length, exponent] : {std::pair<std::size_t, std::uint32_t>(248, 3), {176, 65537}, {64, 3}}) {
        const sandbox::RsaKey& key = sandbox::RsaKey::named("hook", length, exponent);
        const Bytes message = concat(Bytes(3), Bytes(length - 4, 0x5A), 0x01);
        const Bytes signature = key.applyPrivate(message);
        EXPECT_EQ(pboc_rsa_decrypt(key.modulus, key.exponent, signature), message) << length;
        EXPECT_EQ(pboc_rsa_decrypt(key.modulus, key.exponent, ByteView(signature).subspan(1)), std::nullopt);
        EXPECT_EQ(pboc_rsa_decrypt(key.modulus, key.exponent, concat(0x00, signature)), std::nullopt);
    }
    const sandbox::RsaKey& key = sandbox::RsaKey::named("hook", 64, 3);
    EXPECT_TRUE(pboc_rsa_decrypt(key.modulus, "0003"_hex, Bytes(64, 0x11)));
    for (const Bytes& exponent : {"05"_hex, "01"_hex, "00010001"_hex, Bytes()})
        EXPECT_EQ(pboc_rsa_decrypt(key.modulus, exponent, Bytes(64, 0x11)), std::nullopt) << toHex(exponent);
    const Bytes tooLong = concat(0x80, Bytes(248, 0x01));
    EXPECT_EQ(pboc_rsa_decrypt(tooLong, "03"_hex, Bytes(249, 0x02)), std::nullopt);
    EXPECT_EQ(pboc_rsa_decrypt(Bytes(64), "03"_hex, Bytes(64, 0x02)), std::nullopt);
}

TEST(KernelHooks, CiphersDigestAndRandomBytesAreTheLibrarys) {
    const Bytes key = "0123456789ABCDEF FEDCBA9876543210"_hex, data = Bytes(13, 0x31);
    const auto cipher = pboc_des_encrypt(DesSelector::Ecb, key, data);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(sandbox::decryptEcb(key, *cipher), resized(data, 16));
    EXPECT_EQ(pboc_crypt_sha1(asBytes("abc")), sandbox::sha1(asBytes("abc")));

    const auto earlier = host().randomBytes;
    host().randomBytes = [](std::size_t count) { return std::optional(Bytes(count, 0x42)); };
    EXPECT_EQ(pboc_get_random(4), "42424242"_hex);
    // The source of a new process, whatever an earlier case put in its place.
    host().randomBytes = Host().randomBytes;
    EXPECT_NE(pboc_get_random(8), pboc_get_random(8));
    host().randomBytes = earlier;
}

TEST(KernelHooks, FlashErasesWholeAndPartPiecesOfTheRecordFile) {
    const KernelRig rig;
    ASSERT_TRUE(pboc_flash_write(100, Bytes(700, 0xEE)));
    ASSERT_TRUE(pboc_flash_erase(150, 600));
    EXPECT_EQ(pboc_flash_read(100, 700), concat(Bytes(50, 0xEE), Bytes(600), Bytes(50, 0xEE)));
    EXPECT_EQ(pboc_flash_read(790, 20), std::nullopt);  // Beyond the end of the file.
    pboc_flash_close();
    EXPECT_FALSE(pboc_flash_erase(0, 10));
}

}  // namespace

}  // namespace vantelo::businesslib::pboc
