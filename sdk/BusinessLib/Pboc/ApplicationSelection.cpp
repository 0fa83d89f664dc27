#include "sdk/BusinessLib/Pboc/ApplicationSelection.h"

#include <algorithm>

#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Pboc/Apdu.h"

namespace vantelo::businesslib::pboc {
namespace {

// Priorities 1 to 15 come first, then the applications without one; the blocked ones have no rank.
constexpr int kNoPriority = 16, kBlocked = 17;

int rankOf(const Candidate& candidate) {
    const int priority = candidate.application.priority.value_or(0) & 0x0F;
    return candidate.isBlocked ? kBlocked : priority == 0 ? kNoPriority : priority;
}

void emv_aid_to_termInfo(Kernel& k, const DataRecord& parameters) {
    constexpr struct {
        Tag parameter, item;
    } kItems[] = {
        {tag::kTerminalAid, tag::kTerminalAid}, {tag::kTerminalVersion, tag::kTerminalVersion},
        {tag::kTacDefault, slot::kTacDefault},  {tag::kTacOnline, slot::kTacOnline},
        {tag::kTacDenial, slot::kTacDenial},    {tag::kFloorLimit, tag::kFloorLimit},
        {tag::kThreshold, slot::kThreshold},    {tag::kMaximumTarget, slot::kMaximumTarget},
        {tag::kTarget, slot::kTarget},          {tag::kDefaultDdol, slot::kDefaultDdol},
        {tag::kCashLimit, tag::kCashLimit},
    };
    for (const auto& [parameter, item] : kItems) k.terminfo[item].set(parameters[parameter].value());
    k.set(capability::kOnlinePin, parameters[tag::kOnlinePin][0] == 1);
}

// The card's elements from the final FCI, with the candidate's names where that has none.
void storeApplication(DataRecord& cardinfo, const Fci& fci, const Fci& candidate) {
    const auto store = [&](Tag tag, ByteView value, ByteView fallback = {}) {
        if (value.empty()) value = fallback;
        if (!value.empty()) cardinfo[tag].set(value);
    };
    store(tag::kDfName, fci.dfName);
    store(tag::kAdfName, candidate.dfName);
    store(tag::kLabel, fci.label, candidate.label);
    store(tag::kPreferredName, fci.preferredName, candidate.preferredName);
    store(tag::kLanguage, fci.language);
    if (fci.pdol) cardinfo[tag::kPdol].set(*fci.pdol);
}

Status emv_final_selectretdata(Kernel& k, Candidate& chosen, const CardResponse& response) {
    Fci fci;
    const Status parsed = emv_read_selectretdata(response.data, fci);
    if (!response.ok()) {
        if (response.status == sw::kFileInvalidated) chosen.isBlocked = true;
        if (k.kind == TransactionKind::Unblock && parsed == kOk) storeApplication(k.cardinfo, fci, chosen.application);
        return kSelectRefused;
    }
    if (parsed != kOk) return parsed;
    storeApplication(k.cardinfo, fci, chosen.application);
    emv_aid_to_termInfo(k, chosen.parameters);
    return kOk;
}

Status emv_final_select(Kernel& k, Candidate& chosen) {
    const CardResponse response = pboc_select_AID(chosen.application.dfName);
    BUSINESS_LOG("pboc_select_AID cRpdu = 0x%04x\n", response.status);
    const Status status = emv_final_selectretdata(k, chosen, response);
    BUSINESS_LOG("pboc_select_AID retCode = 0x%04x\n", status);
    return status;
}

}  // namespace

Status pboc_choose_app(const Candidates& candidates, std::size_t& selected_appnum) {
    if (candidates.empty()) return kNoCandidate;
    const auto best = std::ranges::min_element(candidates, {}, rankOf);
    if (best->isBlocked) return kNothingSelectable;
    selected_appnum = best - candidates.begin();
    return kOk;
}

Status pboc_final_selectedapp(Kernel& k, Candidate& chosen) {
    const Status status = emv_final_select(k, chosen);
    BUSINESS_LOG("emv_final_select retCode = 0x%04x\n", status);
    const bool goesOn = status == kOk || (status == kSelectRefused && k.kind == TransactionKind::Unblock);
    return goesOn ? kOk : kChooseAgain;
}

}  // namespace vantelo::businesslib::pboc
