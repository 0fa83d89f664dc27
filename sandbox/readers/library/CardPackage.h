#pragma once

#include "sandbox/readers/library/DemoKeys.h"

namespace vantelo::sandbox {

// The text of a card data package, as the app server opens it: empty for "no PIN", and nothing unless the pad, the
// length and the zero fill are all exactly right.
std::optional<std::string> openCardPackage(std::string_view hex, ByteView key = library::demoKeys().fixed);

}  // namespace vantelo::sandbox
