#pragma once

#include <functional>
#include <string>

// A benchmark program states figures: `const bool kDes = bench::atLeast("DES, times OpenSSL", 0.8, [] { ... });`.
// It runs in a TestProcess, prints a row for each that ends in "ok" or "short", and fails if any is short.
namespace vantelo::bench {

bool atLeast(const std::string& figure, double goal, std::function<double()> measure);
bool atMost(const std::string& figure, double goal, std::function<double()> measure);

// The CPU time of one call, as Google Benchmark measures it: the best of three runs.
double cpuSeconds(const std::function<void()>& work);

}  // namespace vantelo::bench
