#pragma once

#include "platform/core/Bytes.h"

// All that the kernel reaches outside itself: the card, the ciphers, the flash store and the display.
namespace vantelo::businesslib::pboc {

// Status words
namespace sw {
inline constexpr std::uint16_t kOk = 0x9000, kFileInvalidated = 0x6283, kTriesLeft = 0x63C0, kMethodBlocked = 0x6983;
inline constexpr std::uint16_t kReferenceInvalidated = 0x6984, kConditionsNotSatisfied = 0x6985;
inline constexpr std::uint16_t kFunctionNotSupported = 0x6A81, kRecordNotFound = 0x6A83, kCurrencyNotSupported = 0x9481;
// In place of one: the card's answer did not come.
inline constexpr std::uint16_t kExchangeFailed = 18;
}  // namespace sw

struct CardResponse {
    std::uint16_t status = sw::kExchangeFailed;
    Bytes data;

    bool ok() const { return status == sw::kOk; }
};

// One command of at most 255 bytes, through the reader.
CardResponse ic_apdu_command(ByteView apdu);
inline constexpr auto iccard_transt = ic_apdu_command;
// The same while a card is present; else the status is 0.
CardResponse send_apdu(ByteView apdu);

// These give 0 for success. The reader powers the card and keeps it powered between the calls of a payment, so for
// the phone a card is there whenever a reader can be asked.
int iccard_check();
int pboc_card_init();
int pboc_iccard_close();

enum class DesSelector { Cbc, Ecb, TripleEcb };
// DES for a key of 8 bytes, else triple DES. The data is filled with zeros to whole blocks.
std::optional<Bytes> pboc_des_encrypt(DesSelector selector, ByteView key, ByteView data);
std::optional<Bytes> pboc_get_random(std::size_t count);
// The public-key operation as EMV limits it: at most 248 bytes, the exponent 3 or 65537, input as long as the modulus.
std::optional<Bytes> pboc_rsa_decrypt(ByteView modulus, ByteView exponent, ByteView input);
inline constexpr auto pboc_rsa_encrypt = pboc_rsa_decrypt;
Bytes pboc_crypt_sha1(ByteView input);

// The flash store is the record file.
int pboc_flash_init();
int pboc_flash_close();
bool pboc_flash_write(std::size_t offset, ByteView data);
std::optional<Bytes> pboc_flash_read(std::size_t offset, std::size_t length);
bool pboc_flash_erase(std::size_t offset, std::size_t length);

// The kernel has no display and no keys of its own, so its texts go to the log.
void pboc_lcd_debug(int line, std::string_view text);
inline constexpr auto pboc_lcd_display = pboc_lcd_debug;
inline int pboc_getkeyval() {
    return 0;
}

// The connected reader's serial number.
Bytes pboc_get_uid();

}  // namespace vantelo::businesslib::pboc
