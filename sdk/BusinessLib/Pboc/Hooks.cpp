#include "sdk/BusinessLib/Pboc/Hooks.h"

#include <algorithm>

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/IcCommunication.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Des.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Rsa.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Sha1.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"
#include "sdk/BusinessLib/Pboc/RecordFile.h"
#include "sdk/BusinessLib/State.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kHeaderBytes = 4, kLongestApdu = 255, kLongestResponse = 256, kStatusBytes = 2;
constexpr std::uint8_t kCardSlot = 0x00;
constexpr std::size_t kLongestModulus = 248;
constexpr std::size_t kErasePiece = 256;

CardResponse exchange(ByteView apdu) {
    Kernel& k = kernel();
    if (apdu.size() > kLongestApdu || k.isExchangeBroken) return {};
    const auto frame = pboc_send_recv(mpos_ex_ic_communication(concat(kCardSlot, apdu)));
    k.isExchangeBroken = !frame;
    if (!frame) return {};
    const Result<> reply = mpos_ex_parse_ic_communication(*frame);
    const ByteView bytes = reply.value;
    if (!reply.ok() || bytes.size() < kStatusBytes || bytes.size() > kLongestResponse + kStatusBytes) return {};
    return {static_cast<std::uint16_t>(EMVBytearrayToInt(bytes.last(kStatusBytes))),
            toBytes(bytes.first(bytes.size() - kStatusBytes))};
}

int desMode(DesSelector selector, std::size_t keyLength) {
    const bool isSingle = keyLength == kDesBlockSize;
    if (selector == DesSelector::Cbc && (isSingle || keyLength == kTripleDesKeySize))
        return isSingle ? kDesCbc : kTripleDesCbc;
    return selector == DesSelector::Ecb && isSingle ? kDesEcb : kTripleDesEcb;
}

}  // namespace

CardResponse ic_apdu_command(ByteView apdu) {
    CardResponse response = exchange(apdu);
    BUSINESS_LOG("apdu %s, %zu bytes: %04X, %zu bytes\n",
                 toHex(apdu.first(std::min(apdu.size(), kHeaderBytes))).c_str(), apdu.size(), response.status,
                 response.data.size());
    return response;
}

CardResponse send_apdu(ByteView apdu) {
    return kernel().val_system_info.isCardPresent ? iccard_transt(apdu) : CardResponse{0};
}

int iccard_check() {
    return host().exchangeWithReader ? 0 : kNoCard;
}

int pboc_card_init() {
    kernel().isExchangeBroken = false;
    return iccard_check();
}

int pboc_iccard_close() {
    return 0;
}

std::optional<Bytes> pboc_des_encrypt(DesSelector selector, ByteView key, ByteView data) {
    const Result<> cipher = drv_crypt_des_encrypt(desMode(selector, key.size()), key, data);
    return cipher.ok() ? std::optional(cipher.value) : std::nullopt;
}

std::optional<Bytes> pboc_get_random(std::size_t count) {
    return host().randomBytes(count);
}

std::optional<Bytes> pboc_rsa_decrypt(ByteView modulus, ByteView exponent, ByteView input) {
    const std::uint64_t e = exponent.size() <= 3 ? EMVBytearrayToInt(exponent) : 0;
    if ((e != 3 && e != 65537) || modulus.size() > kLongestModulus || input.size() != modulus.size())
        return std::nullopt;
    return rsaPower(modulus, exponent, input);
}

Bytes pboc_crypt_sha1(ByteView input) {
    return SHA1(input);
}

int pboc_flash_init() {
    return file_init();
}

int pboc_flash_close() {
    return file_close();
}

bool pboc_flash_write(std::size_t offset, ByteView data) {
    return file_write(offset, data) == data.size();
}

std::optional<Bytes> pboc_flash_read(std::size_t offset, std::size_t length) {
    const Bytes data = file_read(offset, length);
    return data.size() == length ? std::optional(data) : std::nullopt;
}

bool pboc_flash_erase(std::size_t offset, std::size_t length) {
    for (std::size_t done = 0; done < length; done += kErasePiece)
        if (!pboc_flash_write(offset + done, Bytes(std::min(kErasePiece, length - done)))) return false;
    return true;
}

void pboc_lcd_debug(int line, std::string_view text) {
    BUSINESS_LOG("display %d: %s\n", line, std::string(text).c_str());
}

Bytes pboc_get_uid() {
    const std::string& serial = state().gdevicesn_buf;
    BUSINESS_LOG("device_sn = %s, length %zu\n", serial.c_str(), serial.size());
    return EMVAscToBcd(serial);
}

}  // namespace vantelo::businesslib::pboc
