#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// EMV Book 3, 10.1: GET PROCESSING OPTIONS, which gives the card's profile (AIP) and its records (AFL).
Status pboc_initial_app(Kernel& k);

}  // namespace vantelo::businesslib::pboc
