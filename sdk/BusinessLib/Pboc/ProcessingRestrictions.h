#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// EMV Book 3, 10.4: notes in the TVR what speaks against the card's version, usage and dates. Fails only for a
// malformed date.
Status pboc_process_restrict(Kernel& k);

}  // namespace vantelo::businesslib::pboc
