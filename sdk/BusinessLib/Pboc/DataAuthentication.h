#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// EMV Book 3, 10.3: runs the strongest of CDA, DDA and SDA that card and terminal share, and notes a failure in the
// TVR. Only a fault of INTERNAL AUTHENTICATE ends the transaction.
Status pboc_dataauth(Kernel& k);

enum class GenerateAc { First = 1, Second };
// EMV Book 2, 6.6.2: verifies the signature of the last GENERATE AC answer and takes the cryptogram out of it.
Status emv_combine_dda(Kernel& k, GenerateAc which);

}  // namespace vantelo::businesslib::pboc
