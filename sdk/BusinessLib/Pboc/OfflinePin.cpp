#include "sdk/BusinessLib/Pboc/OfflinePin.h"

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/KeyChain.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::uint8_t kUnknownTries = 0xFF;
constexpr std::uint8_t kFormat2Block = 0x20, kEncipheredHeader = 0x7F;
constexpr std::size_t kBlockBytes = 8, kChallengeBytes = 8, kLongestPin = 12;

void emv_getpincount_data(Kernel& k) {
    DataElement& counter = k.cardinfo[tag::kPinTryCounter];
    if (!takeElement(counter, send_apdu("80 CA 9F 17 00"_hex))) counter[0] = kUnknownTries;
}

// ISO 9564, format 2. The digits are used up.
Bytes takePinBlock(Kernel& k) {
    std::string& digits = k.val_system_info.pinDigits;
    Bytes block = resized(concat(kFormat2Block + digits.size(), EMVPinAscToBcd(digits)), kBlockBytes, 0xFF);
    wipe(digits);
    k.terminfo[tag::kPinData].set(block);
    return block;
}

Status plaintext_commanddata(Kernel& k, std::uint16_t status) {
    if (status == sw::kOk) {
        k.clear(tvr::kVerificationFailed);
        return kPinVerified;
    }
    if (status == sw::kMethodBlocked || status == sw::kReferenceInvalidated || status == sw::kTriesLeft) {
        k.set(tvr::kPinTryLimitExceeded);
        return status == sw::kTriesLeft ? kPinTriesUsedUp : kMethodUnavailable;
    }
    if ((status & 0xFFF0) != sw::kTriesLeft) return kCardRefused;
    const std::uint8_t tries = status & 0x000F;
    k.cardinfo[tag::kPinTryCounter][0] = tries;
    return tries == 1 ? kLastPinTry : kWrongPin;
}

Status verify(Kernel& k, PinKind kind, Bytes data) {
    const std::uint16_t status = iso7816_verify_pin(kind, data).status;
    wipe(data);
    return plaintext_commanddata(k, status);
}

}  // namespace

Status pre_input_pindeal(Kernel& k) {
    emv_getpincount_data(k);
    if (k.cardinfo[tag::kPinTryCounter][0] != 0) return kOk;
    k.set(tvr::kPinTryLimitExceeded);
    return kMethodUnavailable;
}

PinKey enterPin(Kernel& k) {
    PinEntry entry = k.askForPin(k.cardinfo[tag::kPinTryCounter][0]);
    if (entry.key == PinKey::Enter && (entry.digits.empty() || entry.digits.size() > kLongestPin))
        entry.key = PinKey::None;
    if (entry.key == PinKey::Enter) k.val_system_info.pinDigits = entry.digits;
    wipe(entry.digits);
    return entry.key;
}

Status checkPinEntered(Kernel& k, PinKey key) {
    if (key != PinKey::None) return key == PinKey::Cancel ? kPinCancelled : kOk;
    k.clear(tvr::kPinTryLimitExceeded);
    k.set(tvr::kPinNotEntered);
    return kPinNotEntered;
}

Status emv_plaintext_pin(Kernel& k, PinKey key) {
    if (const Status status = checkPinEntered(k, key)) return status;
    return verify(k, PinKind::Plaintext, takePinBlock(k));
}

Status emv_offline_getchallenge(Kernel& k) {
    const auto key = emv_getpin_encipher_epk(k);
    if (!key || key->modulus.size() <= 1 + kBlockBytes + kChallengeBytes) return kNoChallenge;
    const CardResponse response = iso7816_get_challenge(0);
    if (!response.ok() || response.data.size() != kChallengeBytes) return kNoChallenge;
    k.sys_val.challenge = response.data;
    return kOk;
}

Status emv_offline_encpin(Kernel& k, PinKey key) {
    if (const Status status = checkPinEntered(k, key)) return status;
    const PublicKey cardKey = emv_getpin_encipher_epk(k).value();
    Bytes clear = concat(kEncipheredHeader, takePinBlock(k), k.sys_val.challenge);
    const std::optional<Bytes> pad = pboc_get_random(cardKey.modulus.size() - clear.size());
    if (pad) append(clear, *pad);
    const auto enciphered = pad ? pboc_rsa_encrypt(cardKey.modulus, cardKey.exponent, clear) : std::nullopt;
    wipe(clear);
    if (!enciphered) return kTerminalError;
    const Status status = verify(k, PinKind::Enciphered, *enciphered);
    return status == kLastPinTry ? kLastEncipheredPinTry : status == kWrongPin ? kWrongEncipheredPin : status;
}

}  // namespace vantelo::businesslib::pboc
