#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// The most static data that offline data authentication covers.
inline constexpr std::size_t kLongestStaticData = 2048;

// EMV Book 3, 10.2: reads the records that the AFL names into the card's data, and checks that data as a whole.
Status pboc_read_appdata(Kernel& k);

}  // namespace vantelo::businesslib::pboc
