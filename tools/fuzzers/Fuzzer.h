#pragma once

#include "platform/core/Bytes.h"

class QCoreApplication;

// Each fuzzer defines these two. It runs in a TestProcess, with the log off.
namespace vantelo::fuzz {

// Well-formed inputs to start from, and every input that once found a fault.
std::vector<Bytes> seeds();
void run(ByteView input);
// A fuzzer that lays out widgets defines this too, and makes the application it runs in.
[[gnu::weak]] QCoreApplication* application(int& argc, char** argv);

}  // namespace vantelo::fuzz
