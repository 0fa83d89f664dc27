#pragma once

#include "platform/core/Bytes.h"

// Each fuzzer defines these two. It runs in a TestProcess, with the log off.
namespace vantelo::fuzz {

// Well-formed inputs to start from, and every input that once found a fault.
std::vector<Bytes> seeds();
void run(ByteView input);

}  // namespace vantelo::fuzz
