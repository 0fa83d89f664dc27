#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

// EMV Book 3, 10.9 to 10.11: what follows the issuer's answer.
namespace vantelo::businesslib::pboc {

// The response code (8A) while no answer has come.
inline constexpr std::uint8_t kNoIssuerAnswer[] = {0xFF, 0xFF};

// Takes the response code (8A), the authentication data (91) and the scripts (71, 72). False for a malformed answer.
bool online_savedata(Kernel& k, ByteView answer);

// Issuer authentication, the scripts of template 71 and the second GENERATE AC. Fails only when the card refuses the
// issuer; whether it approved shows in the outcome.
Status pboc_online_deal(Kernel& k);

// The transaction ends without the card's approval: a reversal is due if the issuer had approved.
void decline(Kernel& k, Outcome outcome);

}  // namespace vantelo::businesslib::pboc
