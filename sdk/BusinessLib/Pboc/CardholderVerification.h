#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// EMV Book 3, 10.5: walks the card's CVM list and notes the outcome in the CVM results, the TVR and the TSI.
// The transaction goes on after kOk and kPinVerified. An online PIN is only noted; the trade entry sends it.
Status pboc_cardholder_verf(Kernel& k);

}  // namespace vantelo::businesslib::pboc
