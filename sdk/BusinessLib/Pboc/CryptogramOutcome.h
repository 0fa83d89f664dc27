#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// Acts on the card's first cryptogram and sets the outcome. A failed CDA turns it into a decline.
Status pboc_trans_process(Kernel& k);

// Builds the data of the second GENERATE AC, with the result of emv_dol_process.
Status buildCdol2(Kernel& k);

}  // namespace vantelo::businesslib::pboc
