#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

void pboc_term_data_init(DataRecord& terminfo);
// Leaves the default application as the list's only one.
void pboc_read_aid_param(ParameterTable& list);

// Opens a transaction: nothing of the last card and its issuer is left. False without an unpredictable number.
bool trans_init(Kernel& k);

}  // namespace vantelo::businesslib::pboc
