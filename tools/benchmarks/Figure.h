#pragma once

#include <functional>
#include <string>
#include <vector>

// A benchmark program states figures: `const bool kDes = bench::atLeast("DES, times OpenSSL", 0.8, [] { ... });`.
// It runs in a TestProcess, which starts afresh for each measurement, and measures every figure in rounds: one to warm
// up, then several whose median is the figure. It prints a row for each, with the median, how far the farthest round
// lay from it, and "ok" or "short"; and fails if any is short.
namespace vantelo::bench {

bool atLeast(const std::string& figure, double goal, std::function<double()> measure);
bool atMost(const std::string& figure, double goal, std::function<double()> measure);

// The round under way: 0 warms up, each after it is counted.
int currentRound();

// A measurement that several figures read, made once in each round.
template <class Value>
class EachRound {
public:
    explicit EachRound(std::function<Value()> make) : make_(std::move(make)) {}

    const Value& operator()() {
        if (madeIn_ != currentRound()) {
            value_ = make_();
            madeIn_ = currentRound();
        }
        return value_;
    }

private:
    std::function<Value()> make_;
    Value value_{};
    int madeIn_ = -1;
};

// The CPU time of one call, as Google Benchmark measures it: the best of three runs.
double cpuSeconds(const std::function<void()>& work);
// The calling thread's CPU time for one call, for work too long or too stateful to repeat at will.
double cpuSecondsOnce(const std::function<void()>& work);

double medianOf(std::vector<double> values);

}  // namespace vantelo::bench
