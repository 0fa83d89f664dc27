#include "sdk/BusinessLib/Pboc/CardholderVerification.h"

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/Pboc/OfflinePin.h"

namespace vantelo::businesslib::pboc {
namespace {

enum class Method : std::uint8_t {
    Fail = 0x00,
    PlaintextPin = 0x01,
    OnlinePin = 0x02,
    PlaintextPinAndSignature = 0x03,
    EncipheredPin = 0x04,
    EncipheredPinAndSignature = 0x05,
    Signature = 0x1E,
    NoCvm = 0x1F,
    IdCard = 0x20,
};

enum class Condition : std::uint8_t {
    Always,
    UnattendedCash,
    NeitherCashNorCashback,
    IfSupported,
    ManualCash,
    Cashback,
    BelowX,
    AboveX,
    BelowY,
    AboveY,
};

// The last byte of the CVM results.
enum class Verdict : std::uint8_t { Unknown, Failed, Successful };

struct Rule {
    std::uint8_t code;
    Condition condition;

    Method method() const { return Method(code & 0x3F); }
    bool passesOnFailure() const { return code & 0x40; }
};

struct CvmList {
    std::uint64_t x = 0, y = 0;
    std::vector<Rule> rules;
};

constexpr std::uint8_t kNoCvmPerformed = 0x3F;
constexpr std::uint8_t kLastIdType = 5;

void noteVerdict(Kernel& k, Verdict verdict) {
    k.terminfo[tag::kCvmResults][2] = static_cast<std::uint8_t>(verdict);
}

Status conclude(Kernel& k, Verdict verdict, Status status) {
    noteVerdict(k, verdict);
    return status;
}

// The verification has failed, and the transaction goes on.
Status failVerification(Kernel& k) {
    k.set(tvr::kVerificationFailed);
    return conclude(k, Verdict::Failed, kOk);
}

Status unrecognised(Kernel& k) {
    k.set(tvr::kUnrecognisedCvm);
    return conclude(k, Verdict::Failed, kMethodUnavailable);
}

bool isAbandoned(Status status) {
    return status == kTerminalError || status == kCardRefused || status == kPinCancelled || status == kPinNotEntered;
}

bool isIdVerificationOn(const Kernel& k) {
    return k.terminfo[slot::kIdVerification][0] == 1;
}

Status cardholder_verify_init(Kernel& k, CvmList& list) {
    k.terminfo[tag::kCvmResults].set(concat(kNoCvmPerformed, 0x00, 0x00));
    if (!k.has(aip::kCardholderVerification)) return kOk;
    ByteReader in(k.cardinfo[tag::kCvmList].value());
    list = {in.u32(), in.u32()};
    while (in.remaining() >= 2) list.rules.push_back({in.u8(), Condition{in.u8()}});
    if (!list.rules.empty()) return conclude(k, Verdict::Failed, kRulesToProcess);
    k.set(tvr::kIccDataMissing);
    return kOk;
}

bool emv_check_ifsupport_cvm(const Kernel& k, Method method) {
    using namespace capability;
    switch (method) {
        case Method::Fail:
            return true;
        case Method::PlaintextPin:
            return k.has(kPlaintextPin);
        case Method::OnlinePin:
            return k.has(kOnlinePin);
        case Method::PlaintextPinAndSignature:
            return k.has(kPlaintextPin) && k.has(kSignature);
        case Method::EncipheredPin:
            return k.has(kEncipheredPin);
        case Method::EncipheredPinAndSignature:
            return k.has(kEncipheredPin) && k.has(kSignature);
        case Method::Signature:
            return k.has(kSignature);
        case Method::NoCvm:
            return k.has(kNoCvm);
        case Method::IdCard:
            return k.has(kIdVerification) && isIdVerificationOn(k);
    }
    return false;
}

bool analy_cvmlist(const Kernel& k, const CvmList& list, Rule rule) {
    const bool isCash = k.category() == Category::Cash, isCashback = k.category() == Category::Cashback;
    const bool isUnattended = (k.terminfo[tag::kTerminalType][0] & 0x0F) > 3;
    const DataElement &cardCurrency = k.cardinfo[tag::kApplicationCurrency], &currency = k.terminfo[tag::kCurrency];
    const bool isSameCurrency =
        cardCurrency.isPresent() && currency.isPresent() && currency.equals(cardCurrency.value());
    const std::uint64_t amount = k.sys_val.term_amtauth_bin;
    switch (rule.condition) {
        case Condition::Always:
            return true;
        case Condition::UnattendedCash:
            return isCash && isUnattended;
        case Condition::NeitherCashNorCashback:
            return !isCash && !isCashback;
        case Condition::IfSupported:
            return emv_check_ifsupport_cvm(k, rule.method());
        case Condition::ManualCash:
            return isCash && !isUnattended;
        case Condition::Cashback:
            return isCashback;
        case Condition::BelowX:
            return isSameCurrency && amount < list.x;
        case Condition::AboveX:
            return isSameCurrency && amount > list.x;
        case Condition::BelowY:
            return isSameCurrency && amount < list.y;
        case Condition::AboveY:
            return isSameCurrency && amount > list.y;
    }
    return false;
}

Status emv_signature(Kernel& k) {
    k.sys_val.signatureRequired = true;
    return kOk;
}

// The four methods in which the card checks the PIN. A wrong PIN is asked for again while tries remain.
Status emv_offline_verify(Kernel& k, Method method) {
    const bool isEnciphered = method == Method::EncipheredPin || method == Method::EncipheredPinAndSignature;
    const bool isSigned = method == Method::PlaintextPinAndSignature || method == Method::EncipheredPinAndSignature;
    if (!emv_check_ifsupport_cvm(k, method)) {
        k.setIf(!isEnciphered || !k.has(capability::kPlaintextPin), tvr::kNoPinPad);
        return kMethodUnsupported;
    }
    if (const Status status = pre_input_pindeal(k)) return conclude(k, Verdict::Failed, status);

    Status status;
    do {
        if (isEnciphered && emv_offline_getchallenge(k)) return failVerification(k);
        const PinKey key = enterPin(k);
        status = isEnciphered ? emv_offline_encpin(k, key) : emv_plaintext_pin(k, key);
        if (isAbandoned(status)) return status;
        noteVerdict(k, status != kPinVerified ? Verdict::Failed : isSigned ? Verdict::Unknown : Verdict::Successful);
    } while (status == kWrongPin || status == kLastPinTry || status == kWrongEncipheredPin ||
             status == kLastEncipheredPinTry);
    if (isSigned) emv_signature(k);
    return status;
}

Status online_enc_pin(Kernel& k, PinKey key) {
    if (const Status status = checkPinEntered(k, key)) return status;
    k.set(tvr::kOnlinePinEntered);
    return kOk;
}

Status emv_online_verify(Kernel& k) {
    if (k.has(capability::kOnlinePin)) return conclude(k, Verdict::Unknown, online_enc_pin(k, PinKey::Enter));
    k.set(tvr::kNoPinPad);
    return kMethodUnsupported;
}

Status emv_verify_idcard(Kernel& k) {
    if (!isIdVerificationOn(k)) return unrecognised(k);
    if (!k.has(capability::kIdVerification)) return kMethodUnsupported;
    const DataRecord& card = k.cardinfo;
    const bool hasId = card.has(tag::kIdType) && card[tag::kIdType][0] <= kLastIdType && card.has(tag::kIdNumber);
    return hasId ? conclude(k, Verdict::Successful, kOk) : failVerification(k);
}

Status performMethod(Kernel& k, Method method) {
    switch (method) {
        case Method::Fail:
            return conclude(k, Verdict::Failed, kFailCvm);
        case Method::PlaintextPin:
        case Method::PlaintextPinAndSignature:
        case Method::EncipheredPin:
        case Method::EncipheredPinAndSignature:
            return emv_offline_verify(k, method);
        case Method::OnlinePin:
            return emv_online_verify(k);
        case Method::Signature:
            return k.has(capability::kSignature) ? conclude(k, Verdict::Unknown, emv_signature(k)) : kMethodUnsupported;
        case Method::NoCvm:
            if (!k.has(capability::kNoCvm)) return kMethodUnsupported;
            k.clear(tvr::kVerificationFailed);
            return conclude(k, Verdict::Successful, kOk);
        case Method::IdCard:
            return emv_verify_idcard(k);
    }
    return unrecognised(k);
}

Status emv_perform_cvm(Kernel& k, Rule rule) {
    const Status status = performMethod(k, rule.method());
    if (status != kMethodUnavailable && status != kMethodUnsupported)
        k.terminfo[tag::kCvmResults].write(concat(rule.code, static_cast<std::uint8_t>(rule.condition)));
    return status;
}

}  // namespace

Status pboc_cardholder_verf(Kernel& k) {
    CvmList list;
    if (cardholder_verify_init(k, list) != kRulesToProcess) return kOk;
    for (const Rule rule : list.rules) {
        if (!analy_cvmlist(k, list, rule)) continue;
        const Status status = emv_perform_cvm(k, rule);
        if (status == kOk || status == kPinVerified) {
            k.set(tsi::kCardholderVerification);
            return status;
        }
        if (status == kPinTriesUsedUp || isAbandoned(status)) return status;
        if (status == kFailCvm || !rule.passesOnFailure()) break;
    }
    k.set(tsi::kCardholderVerification);
    k.set(tvr::kVerificationFailed);
    return kOk;
}

}  // namespace vantelo::businesslib::pboc
