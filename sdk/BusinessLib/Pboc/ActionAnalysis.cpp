#include "sdk/BusinessLib/Pboc/ActionAnalysis.h"

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/CryptogramAnswer.h"
#include "sdk/BusinessLib/Pboc/Dol.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {
namespace {

// One pair of action codes, and what stands in for an absent one.
struct ActionCodes {
    Tag issuer, terminal;
    std::uint64_t absentIssuerCode, absentTerminalCode;
};
constexpr std::uint64_t kEveryBit = 0xFF'FFFF'FFFF, kAuthenticationBits = 0xC8'0000'0000;
constexpr ActionCodes kDenial{tag::kIacDenial, slot::kTacDenial, 0, 0};
constexpr ActionCodes kOnline{tag::kIacOnline, slot::kTacOnline, kEveryBit, kAuthenticationBits};
constexpr ActionCodes kDefault{tag::kIacDefault, slot::kTacDefault, kEveryBit, kAuthenticationBits};

constexpr std::uint8_t kAdviceRequired = 0x08;

bool callsFor(Kernel& k, const ActionCodes& codes) {
    DataElement& terminal = k.terminfo[codes.terminal];
    if (!terminal.isPresent()) terminal.write(EMVIntToByteArray(codes.absentTerminalCode, terminal.value().size()));
    const DataElement& issuer = k.cardinfo[codes.issuer];
    const std::uint64_t bits = terminal.number() | (issuer.isPresent() ? issuer.number() : codes.absentIssuerCode);
    return k.terminfo[tag::kTvr].number() & bits;
}

bool canGoOnline(const Kernel& k) {
    const int type = k.terminfo[tag::kTerminalType][0] & 0x0F;
    return (type == 1 || type == 2 || type == 4 || type == 5) && k.sys_val.isOnlineCapable;
}

// The purse cannot pay, or would fall below the level at which the issuer fills it again.
bool cashRunsLow(const Kernel& k) {
    Bytes left = toBytes(k.cardinfo[tag::kCashBalance].value());
    const bool isOverdrawn = EmvBcdSub(left, k.terminfo[tag::kAmount].value());
    return isOverdrawn || EMVBytearrayToInt(left) < k.cardinfo[tag::kCashResetThreshold].number();
}

Status buildCdol1(Kernel& k) {
    return emv_dol_process(k, DolMode::Cdol1, k.cardinfo[tag::kCdol1].value(), k.sys_val.cdol1Data);
}

// Settles the request and builds its data; gives the reference control.
std::uint8_t emv_command_gac1(Kernel& k, Decision decision) {
    Transaction& t = k.sys_val;
    t.decision = decision == Decision::Tc && k.isElectronicCash() && cashRunsLow(k) ? Decision::Arqc : decision;
    std::uint8_t control = cryptogram::kArqc;
    if (t.decision == Decision::Tc) {
        control = cryptogram::kTc;
        k.terminfo[tag::kResponseCode].set(asBytes("Y1"));
    } else if (t.decision == Decision::Aac) {
        control = cryptogram::kAac;
        k.terminfo[tag::kResponseCode].set(asBytes("Z1"));
        if (t.isCdaPending()) {
            k.set(tvr::kNoOfflineAuthentication);
            k.clear(tsi::kOfflineAuthentication);
        }
        t.cdaRequested = false;
    }
    buildCdol1(k);
    return t.isCdaPending() ? control | cryptogram::kWithCda : control;
}

Status noteCardDecision(Kernel& k) {
    k.set(tsi::kCardRiskManagement);
    k.sys_val.adviceRequired = k.cardinfo[tag::kCid][0] & kAdviceRequired;
    const Reason reason = cryptogramReason(k);
    k.setIf(reason == Reason::ServiceNotAllowed, tvr::kServiceNotAllowed);
    k.setIf(reason == Reason::PinTryLimitExceeded, tvr::kPinTryLimitExceeded);
    k.setIf(reason == Reason::IssuerAuthenticationFailed, tvr::kIssuerAuthenticationFailed);
    return reason == Reason::ServiceNotAllowed ? kServiceNotAllowed : kOk;
}

}  // namespace

Decision emv_termact_analy(Kernel& k) {
    if (callsFor(k, kDenial)) return Decision::Aac;
    if (canGoOnline(k)) return callsFor(k, kOnline) ? Decision::Arqc : Decision::Tc;
    return callsFor(k, kDefault) ? Decision::Aac : Decision::Tc;
}

Status pboc_termi_analys(Kernel& k) {
    // A trial run, since building the data can set bits that the decision depends on.
    const Status listed = buildCdol1(k);
    if (listed == kFormatError) return listed;
    if (listed != kOk) k.sys_val.cdaFailed = true;
    if (k.sys_val.cdaRequested && k.sys_val.cdaFailed) k.noteCdaFailure();

    const std::uint8_t control = emv_command_gac1(k, emv_termact_analy(k));
    if (const Status status = emv_generate_ac(k, pboc_generate_AC(control, k.sys_val.cdol1Data))) return status;
    return noteCardDecision(k);
}

}  // namespace vantelo::businesslib::pboc
