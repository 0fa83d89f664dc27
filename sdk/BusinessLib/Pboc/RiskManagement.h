#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// EMV Book 3, 10.6: floor limit, random selection and velocity, noted in the TVR. The kernel keeps no exception file
// and no log, so only this transaction counts.
Status pboc_termrisk_manage(Kernel& k);

}  // namespace vantelo::businesslib::pboc
