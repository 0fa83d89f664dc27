#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// Runs the card's dialogue from the reset to its first cryptogram. kOk only when the card asks to go online,
// or for a balance inquiry when the balance was read; else the code of the step that failed.
Status card_operation(Kernel& k);

}  // namespace vantelo::businesslib::pboc
