#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

enum class DolMode { Cdol1 = 1, Cdol2, Ddol };

// EMV Book 3, 5.4: the data that a list asks for, whether its elements are present or not.
// kFormatError for a malformed list or one that asks for more than a command holds. kFailed, with the data, when the
// list lacks the unpredictable number, unless it is a CDOL and both card and terminal support CDA.
Status emv_dol_process(Kernel& k, DolMode mode, ByteView dol, Bytes& data);

}  // namespace vantelo::businesslib::pboc
