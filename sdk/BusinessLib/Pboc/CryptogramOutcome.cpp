#include "sdk/BusinessLib/Pboc/CryptogramOutcome.h"

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/CryptogramAnswer.h"
#include "sdk/BusinessLib/Pboc/DataAuthentication.h"
#include "sdk/BusinessLib/Pboc/Dol.h"

namespace vantelo::businesslib::pboc {
namespace {

Status conclude(Kernel& k, Outcome outcome) {
    k.sys_val.outcome = outcome;
    return kOk;
}

// Closes the transaction that the card has left open.
Status emv_command_gac2(Kernel& k) {
    k.noteCdaFailure();
    if (buildCdol2(k) == kFormatError) return kFormatError;
    if (const Status status = emv_generate_ac(k, pboc_generate_AC(cryptogram::kAac, k.sys_val.cdol2Data)))
        return status;
    return conclude(k, Outcome::DeclinedOffline);
}

Status verifyIfPending(Kernel& k) {
    if (!k.sys_val.isCdaPending()) return kOk;
    k.set(tsi::kOfflineAuthentication);
    return emv_combine_dda(k, GenerateAc::First);
}

Status aac_refuse(Kernel& k) {
    k.setIf(k.sys_val.isCdaPending(), tsi::kOfflineAuthentication);
    return conclude(k, Outcome::DeclinedOffline);
}

Status tc_offline(Kernel& k) {
    if (k.sys_val.decision != Decision::Tc) return kFailed;
    const Status verified = verifyIfPending(k);
    if (verified == kOk) return conclude(k, Outcome::ApprovedOffline);
    if (verified == kSignatureMissing) return verified;
    k.noteCdaFailure();
    return verified == kSignedArqc ? emv_command_gac2(k) : conclude(k, Outcome::DeclinedOffline);
}

Status arqc_online(Kernel& k) {
    k.setIf(k.terminfo[slot::kForcedOnline][0] == 1, tvr::kMerchantForcedOnline);
    if (k.sys_val.decision == Decision::Aac) return kFailed;
    const Status verified = verifyIfPending(k);
    if (verified != kOk) k.noteCdaFailure();
    if (verified == kSignedOtherCid) return conclude(k, Outcome::DeclinedOffline);
    return k.sys_val.cdaRequested && k.sys_val.cdaFailed ? emv_command_gac2(k) : conclude(k, Outcome::GoOnline);
}

}  // namespace

Status buildCdol2(Kernel& k) {
    return emv_dol_process(k, DolMode::Cdol2, k.cardinfo[tag::kCdol2].value(), k.sys_val.cdol2Data);
}

Status pboc_trans_process(Kernel& k) {
    switch (cryptogramKind(k)) {
        case cryptogram::kAac:
            return aac_refuse(k);
        case cryptogram::kTc:
            return tc_offline(k);
        case cryptogram::kArqc:
            return arqc_online(k);
        default:
            return kFailed;
    }
}

}  // namespace vantelo::businesslib::pboc
