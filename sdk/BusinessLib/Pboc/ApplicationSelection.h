#pragma once

#include "sdk/BusinessLib/Pboc/Fci.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"

// EMV Book 1, 12: which application of the card the transaction uses.
namespace vantelo::businesslib::pboc {

// An application that both card and terminal support.
struct Candidate {
    // From its directory entry or its FCI; the DF name is its AID.
    Fci application;
    Bytes directoryDiscretionary;
    // The entry of the AID list that it matched.
    DataRecord parameters;
    bool isBlocked = false;
};
using Candidates = std::vector<Candidate>;

// From the card's directory or, when that fails, by trying each AID of the list.
Status pboc_appselect(Candidates& candidates, const ParameterTable& aidList);
// By priority, without asking the cardholder.
Status pboc_choose_app(const Candidates& candidates, std::size_t& selected_appnum);
// kOk, or kChooseAgain.
Status pboc_final_selectedapp(Kernel& k, Candidate& chosen);

}  // namespace vantelo::businesslib::pboc
