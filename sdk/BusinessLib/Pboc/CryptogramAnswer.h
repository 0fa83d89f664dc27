#pragma once

#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// EMV Book 3, 6.5.5: takes the answer to either GENERATE AC into the card's data.
Status emv_generate_ac(Kernel& k, const CardResponse& response);

// The three low bits of the CID.
enum class Reason : std::uint8_t { None, ServiceNotAllowed, PinTryLimitExceeded, IssuerAuthenticationFailed };

// Of the last answer.
std::uint8_t cryptogramKind(const Kernel& k);
Reason cryptogramReason(const Kernel& k);

}  // namespace vantelo::businesslib::pboc
