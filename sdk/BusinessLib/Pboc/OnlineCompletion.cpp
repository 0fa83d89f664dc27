#include "sdk/BusinessLib/Pboc/OnlineCompletion.h"

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/CryptogramAnswer.h"
#include "sdk/BusinessLib/Pboc/CryptogramOutcome.h"
#include "sdk/BusinessLib/Pboc/DataAuthentication.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"
#include "sdk/BusinessLib/Pboc/IssuerScripts.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kLongestIssuerData = 300;

std::string_view responseCode(const Kernel& k) {
    return asText(k.terminfo[tag::kResponseCode].value());
}

Status emv_deaissuer_authendata(Kernel& k) {
    const ByteView data = k.terminfo[tag::kIssuerAuthenticationData].value();
    if (data.empty() || !k.has(aip::kIssuerAuthentication)) return kOk;
    k.set(tsi::kIssuerAuthentication);
    if (iso7816_external_auth(data).ok()) return kOk;
    k.set(tvr::kIssuerAuthenticationFailed);
    decline(k, Outcome::CompletionFailed);
    return kCardRefused;
}

// A referral leaves the terminal's first decision standing.
void decideByResponseCode(Kernel& k) {
    const std::string_view code = responseCode(k);
    k.sys_val.isReferral = code == "01" || code == "02";
    if (!k.sys_val.isReferral)
        k.sys_val.decision = code == "00" || code == "10" || code == "11" ? Decision::Tc : Decision::Aac;
}

Outcome judgeSecondCryptogram(Kernel& k) {
    Transaction& t = k.sys_val;
    k.setIf(t.isCdaPending(), tsi::kOfflineAuthentication);
    if (cryptogramReason(k) == Reason::ServiceNotAllowed) {
        k.set(tvr::kServiceNotAllowed);
        return Outcome::ServiceNotAllowed;
    }
    if (cryptogramKind(k) != cryptogram::kTc || t.decision != Decision::Tc) return Outcome::DeclinedOnline;
    if (!t.isCdaPending() || emv_combine_dda(k, GenerateAc::Second) == kOk) return Outcome::ApprovedOnline;
    k.noteCdaFailure();
    return Outcome::DeclinedOffline;
}

Outcome emv_performsec_gac(Kernel& k) {
    Transaction& t = k.sys_val;
    const Status listed = buildCdol2(k);
    if (listed == kFormatError) return Outcome::CompletionFailed;
    if (listed != kOk) t.cdaFailed = true;
    if (t.cdaRequested && t.cdaFailed && t.decision != Decision::Aac) {
        t.decision = Decision::Aac;
        k.noteCdaFailure();
        buildCdol2(k);
    }
    if (t.decision == Decision::Aac) t.cdaRequested = false;

    const std::uint8_t control =
        (t.decision == Decision::Tc ? cryptogram::kTc : cryptogram::kAac) | (t.cdaRequested ? cryptogram::kWithCda : 0);
    k.cardinfo[tag::kSignedDynamicData].clear();
    if (emv_generate_ac(k, pboc_generate_AC(control, t.cdol2Data))) return Outcome::CompletionFailed;
    return judgeSecondCryptogram(k);
}

}  // namespace

bool online_savedata(Kernel& k, ByteView answer) {
    for (const Tag stale : {tag::kIssuerAuthenticationData, tag::kScriptBefore, tag::kScriptAfter})
        k.terminfo[stale].clear();
    k.terminfo[tag::kResponseCode].setPresent(false);
    Bytes& issuerData = k.sys_val.issuerData;
    issuerData.clear();

    const auto objects = parseObjects(answer);
    if (!objects) return false;
    std::size_t scripts = 0;
    for (const auto& [tag, value, encoded] : *objects) {
        const bool isScript = tag == tag::kScriptBefore || tag == tag::kScriptAfter;
        if (!isScript && tag != tag::kResponseCode && tag != tag::kIssuerAuthenticationData) continue;
        if (tag == tag::kResponseCode && !k.terminfo[tag].item().allows(value.size())) return false;
        if (isScript && (++scripts > kMostScripts || encoded.size() > kLongestScript)) return false;
        k.terminfo[tag].set(value);
        if (isScript && issuerData.size() + encoded.size() <= kLongestIssuerData) append(issuerData, encoded);
    }
    return true;
}

void decline(Kernel& k, Outcome outcome) {
    k.sys_val.outcome = outcome;
    if (responseCode(k) == "00") k.sys_val.approvedButDeclined = true;
}

Status pboc_online_deal(Kernel& k) {
    if (const Status status = emv_deaissuer_authendata(k)) return status;
    deal_issu_script(k);
    if (k.terminfo[tag::kResponseCode].equals(kNoIssuerAnswer)) return kOk;
    decideByResponseCode(k);
    if (const Outcome outcome = emv_performsec_gac(k); outcome == Outcome::ApprovedOnline)
        k.sys_val.outcome = outcome;
    else
        decline(k, outcome);
    return kOk;
}

}  // namespace vantelo::businesslib::pboc
