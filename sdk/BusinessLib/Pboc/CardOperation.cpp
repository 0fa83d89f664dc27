#include "sdk/BusinessLib/Pboc/CardOperation.h"

#include "sdk/BusinessLib/Pboc/ActionAnalysis.h"
#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/ApplicationSelection.h"
#include "sdk/BusinessLib/Pboc/CardholderVerification.h"
#include "sdk/BusinessLib/Pboc/CryptogramOutcome.h"
#include "sdk/BusinessLib/Pboc/DataAuthentication.h"
#include "sdk/BusinessLib/Pboc/Defaults.h"
#include "sdk/BusinessLib/Pboc/ProcessingOptions.h"
#include "sdk/BusinessLib/Pboc/ProcessingRestrictions.h"
#include "sdk/BusinessLib/Pboc/RecordReading.h"
#include "sdk/BusinessLib/Pboc/RiskManagement.h"

namespace vantelo::businesslib::pboc {
namespace {

// Fifty passes allow the final selection sixteen tries.
constexpr int kMostFinalSelections = 16;

struct Stage {
    Step step;
    Status (*run)(Kernel&);
    Status failure;
    std::string_view display;
};

Status verifyCardholder(Kernel& k) {
    const Status status = pboc_cardholder_verf(k);
    return status == kPinVerified ? kOk : status;
}

Status requireOnline(Kernel& k) {
    return pboc_trans_process(k) == kOk && k.sys_val.outcome == Outcome::GoOnline ? kOk : kFailed;
}

constexpr Stage kStagesAfterSelection[] = {
    {Step::ProcessingOptions, pboc_initial_app, kProcessingOptionsFailed, "ergpo"},
    {Step::Reading, pboc_read_appdata, kReadingFailed, "erread_appdata"},
    {Step::Authentication, pboc_dataauth, kAuthenticationFailed, "erdataauth"},
    {Step::Restrictions, pboc_process_restrict, kRestrictionsFailed, "errestrict"},
    {Step::Verification, verifyCardholder, kVerificationFailed},
    {Step::RiskManagement, pboc_termrisk_manage, kRiskManagementFailed},
    {Step::ActionAnalysis, pboc_termi_analys, kActionAnalysisFailed},
    {Step::Cryptogram, requireOnline, kNotOnline},
};

Status end(Kernel& k, Status failure, std::string_view display = {}) {
    if (!display.empty()) pboc_lcd_debug(1, display);
    k.ICC_TRANS_STEP = Step::Ended;
    return failure;
}

// The capabilities go by the payment system, whatever was configured: the domestic one's cards get no offline data
// authentication, and its pure electronic cash application is not accepted.
Status deal_final_selectedapp(Kernel& k) {
    const ByteView aid = k.cardinfo[tag::kAdfName].value();
    if (startsWith(aid, "A0 00 00 03 33 01 01 06"_hex)) return kApplicationRefused;
    const bool isDomestic = startsWith(aid, "A0 00 00 03 33"_hex), hasOnlinePin = k.has(capability::kOnlinePin);
    k.terminfo[slot::kIdVerification][0] = isDomestic;
    k.terminfo[tag::kCapabilities].set(isDomestic ? "E0 B0 00"_hex : "E0 F0 C8"_hex);
    k.set(capability::kOnlinePin, hasOnlinePin);
    return kOk;
}

Status selectApplication(Kernel& k) {
    k.ICC_TRANS_STEP = Step::Candidates;
    Candidates candidates;
    if (pboc_appselect(candidates, k.aid_para)) return end(k, kCandidatesFailed, "erPSEselect");
    for (int attempt = 0; attempt < kMostFinalSelections; ++attempt) {
        k.ICC_TRANS_STEP = Step::Choice;
        std::size_t chosen = 0;
        if (pboc_choose_app(candidates, chosen)) return end(k, kChoiceFailed, "erchoose_app");
        k.ICC_TRANS_STEP = Step::FinalSelection;
        if (pboc_final_selectedapp(k, candidates[chosen]) == kOk)
            return deal_final_selectedapp(k) == kOk ? kOk : end(k, kFinalSelectionFailed);
    }
    return end(k, kChooseAgain, "erfinal_select");
}

Status get_cashbalance(DataRecord& cardinfo) {
    return fetchElement(cardinfo[tag::kCashBalance]) ? kOk : kBalanceFailed;
}

}  // namespace

Status card_operation(Kernel& k) {
    k.ICC_TRANS_STEP = Step::Reset;
    if (!trans_init(k)) return kTerminalError;
    if (const Status status = selectApplication(k)) return status;
    if (k.kind == TransactionKind::CashBalance) return get_cashbalance(k.cardinfo);
    for (const Stage& stage : kStagesAfterSelection) {
        k.ICC_TRANS_STEP = stage.step;
        if (stage.run(k)) return end(k, stage.failure, stage.display);
    }
    return kOk;
}

}  // namespace vantelo::businesslib::pboc
