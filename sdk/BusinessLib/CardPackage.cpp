#include "sdk/BusinessLib/CardPackage.h"

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Des.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/RandomBytes.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/CConvert.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/State.h"

namespace vantelo::businesslib {
namespace {

constexpr std::uint8_t kMaxPadCount = 8;
constexpr std::size_t kMaxTextLength = 0xFFFF;

Bytes packageKey() {
    if (state().gEncryptType == ENCRYPT_TYPE_FIXED_KEY) return host().gFixedKey;
    Bytes key = c_convert_hex_string_to_u8(state().gEncryptKey_buf);
    key.resize(kTripleDesKeySize);
    return key;
}

}  // namespace

std::optional<std::string> businesslibserver_encrypt_data(ByteView key, std::string_view text) {
    if (text.size() > kMaxTextLength) return std::nullopt;
    const std::optional<Bytes> padCount = businesslib_getrandom(1, kMaxPadCount);
    const std::optional<Bytes> pad = padCount ? GetRamdom(padCount->front()) : std::nullopt;
    if (!pad) {
        BUSINESS_LOG("no random bytes for the package!\n");
        return std::nullopt;
    }
    Bytes clear = concat(padCount->front(), *pad, bigEndian(text.size(), 2), asBytes(text));
    const Result<> package = drv_crypt_des_encrypt(kTripleDesEcb, key, clear);
    wipe(clear);
    if (package.ok()) return toHex(package.value);
    BUSINESS_LOG("drv_crypt_des_encrypt failed!\n");
    return std::nullopt;
}

std::optional<std::string> tripledes_encrypt(std::string_view text) {
    return businesslibserver_encrypt_data(packageKey(), text);
}

std::optional<std::string> fieldForHost(std::string_view text) {
    return state().gEncryptType == ENCRYPT_TYPE_NONE ? std::string(text) : tripledes_encrypt(text);
}

std::optional<Bytes> openCardPackage(ByteView key, ByteView package) {
    const Bytes clear = DES_Decrypt_ECB(key, package, DesKind::Triple);
    ByteReader in(clear);
    in.skip(in.u8());
    const Bytes text = in.bytes(in.u16());
    return in.ok() ? std::optional(text) : std::nullopt;
}

Bytes tripledes_decrypt(ByteView data) {
    return toBytes(data);
}

void print_hex(ByteView bytes) {
    for (const std::uint8_t byte : bytes) BUSINESS_LOG("%#02x ", byte);
    BUSINESS_LOG("\n");
}

}  // namespace vantelo::businesslib
