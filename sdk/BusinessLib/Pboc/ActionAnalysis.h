#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// EMV Book 3, 10.7: the cryptogram that the TVR calls for, by the issuer's and the terminal's action codes.
Decision emv_termact_analy(Kernel& k);

// Decides, sends the first GENERATE AC and takes its answer.
Status pboc_termi_analys(Kernel& k);

}  // namespace vantelo::businesslib::pboc
