#include "sdk/BusinessLib/GasCard/GasCardServer.h"

#include <algorithm>

#include "sdk/BusinessLib/OrvekServer/algorithm/Mac.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/RandomBytes.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Rsa.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/CConvert.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kFactorOffset = 2;
constexpr std::size_t kRandomSize = 8;
constexpr std::size_t kEchoOffset = 6;
constexpr std::size_t kCryptogramSize = 16;

std::optional<Bytes> deviceKey(ByteView masterKey, ByteView sn) {
    if (sn.size() < kFactorOffset + kDesBlockSize) return std::nullopt;
    return Diversify(masterKey, sn.subspan(kFactorOffset, kDesBlockSize));
}

std::optional<Bytes> sessionKey(ByteView masterKey, ByteView sn, ByteView random) {
    const auto key = deviceKey(masterKey, sn);
    return key && random.size() >= kRandomSize ? Diversify(*key, random.first(kRandomSize)) : std::nullopt;
}

Result<> underTsk(decltype(DES_Encrypt_ECB) cipher, ByteView tsk, ByteView data) {
    const Bytes result = cipher(tsk, completeLastBlock(data), DesKind::Triple);
    return {result.empty() ? kGasCardBadArgument : 0, result};
}

}  // namespace

std::optional<Bytes> server_xlcard_get_random(std::size_t count) {
    return businesslib_getrandom(count, 0);
}

Result<> server_xlcard_external_auth(ByteView masterKey, ByteView sn, ByteView random) {
    const auto key = deviceKey(masterKey, sn);
    if (!key || random.size() < kRandomSize) return {kGasCardBadArgument};
    return {.value = DES_Encrypt_ECB(*key, random.first(kRandomSize), DesKind::Triple)};
}

int server_xlcard_device_auth(ByteView masterKey, ByteView sn, ByteView random, ByteView cryptogram) {
    const auto key = sessionKey(masterKey, sn, random);
    if (!key || cryptogram.size() < kCryptogramSize) return kGasCardBadArgument;
    const Bytes plain = DES_Decrypt_ECB(*key, cryptogram.first(kCryptogramSize), DesKind::Triple);
    const ByteView echo = ByteView(plain).subspan(kEchoOffset, kRandomSize);
    return std::ranges::equal(echo, random.first(kRandomSize)) ? 0 : kGasCardMismatch;
}

Result<> server_xlcard_get_tsk(std::string_view modulus, std::string_view privateExponent, std::string_view encrypted) {
    const Bytes exponent = c_convert_hex_string_to_u8(privateExponent);
    if (exponent.size() < kRsa1024Bytes) return {kGasCardBadArgument};
    const auto block =
        RSA1024_Decrypt(c_convert_hex_string_to_u8(modulus), exponent, c_convert_hex_string_to_u8(encrypted));
    if (!block) return {kGasCardBadArgument};
    // The block has lost its leading zeros, which can be the key's own.
    const Bytes whole = concat(Bytes(kTripleDesKeySize), *block);
    return {.value = toBytes(ByteView(whole).last(kTripleDesKeySize))};
}

Result<> server_xlcard_tsk_encrypt(ByteView tsk, ByteView data) {
    return underTsk(DES_Encrypt_ECB, tsk, data);
}

Result<> server_xlcard_tsk_decrypt(ByteView tsk, ByteView data) {
    return underTsk(DES_Decrypt_ECB, tsk, data);
}

Result<KeyLoad> server_xlcard_sync_auth_key(ByteView masterKey, ByteView sn, ByteView random, ByteView newMasterKey,
                                            ByteView newAuthKey) {
    const auto key = sessionKey(masterKey, sn, random);
    const auto master = deviceKey(newMasterKey, sn), auth = deviceKey(newAuthKey, sn);
    if (!key || !master || !auth) return {kGasCardBadArgument};
    const Bytes block = concat("23 10 01 82"_hex, *master, *auth, "80 00 00 00"_hex);
    const Bytes encrypted = DES_Encrypt_ECB(*key, block, DesKind::Triple);
    // The MAC also covers the CLASS, CODE and length of the command that carries it.
    return {.value = {encrypted, GetMac({}, *key, concat("A1 02 00 2C"_hex, encrypted)).value()}};
}

}  // namespace vantelo::businesslib
