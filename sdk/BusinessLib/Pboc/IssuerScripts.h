#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

// EMV Book 3, 10.10: the commands that the issuer sends to its card.
namespace vantelo::businesslib::pboc {

inline constexpr std::size_t kMostScripts = 8;
inline constexpr std::size_t kLongestScript = 256;

// Splits the issuer's data into its scripts and runs those of template 71.
Status deal_issu_script(Kernel& k);
// Runs the scripts of template 71 or 72. A script that fails shows in the TVR and the script results; only for the
// electronic cash kinds does it give a status.
Status emv_script_process(Kernel& k, Tag templateTag);

}  // namespace vantelo::businesslib::pboc
