#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/benchmarks/Count.h"

// A benchmark program states figures: `const bool kDes = bench::atLeast("DES, times OpenSSL", 0.8, [] { ... });`.
// It runs in a TestProcess, which starts afresh for each measurement, and measures every figure in rounds: one to warm
// up, then several whose median is the figure. It prints a row for each, with the median, how far the farthest round
// lay from it, and "ok" or "short"; and fails if any is short. With `--counted` it measures only the counted figures.
//
// On a shared host the same work can take half as long again for seconds or minutes at a time, whatever this machine
// runs. So a figure is a ratio of two pieces of work timed in turn, or a count of instructions; and a budget of CPU
// time is stated as a count, at kInstructionsPerNanosecond.
namespace vantelo::bench {

enum class Meter {
    Native,     // measured as the program runs: ratios of times, or of memory
    Callgrind,  // counted, in a second run of the program under callgrind, which it starts itself: with `instructions`,
                // or by a probe that it starts with startCounted
};

bool atLeast(const std::string& figure, double goal, std::function<double()> measure, Meter meter = Meter::Native);
bool atMost(const std::string& figure, double goal, std::function<double()> measure, Meter meter = Meter::Native);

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

// How many times as fast as `reference` one call of `work` is, in CPU time. Batches of each, of at least a millisecond,
// are timed in turn for two fifths of a second, so that both meet the machine as it is at each moment; the fastest
// batch of each stands, since another program can only slow one.
double timesAsFast(const std::function<void()>& work, const std::function<void()>& reference);

// A budget of CPU time as a count: the millions of instructions that a core carrying out kInstructionsPerNanosecond
// gets through in so many milliseconds. One core of the machine these budgets were set on, a 2.9 GHz server, carried
// out 4 a nanosecond in the screens' code and 10 to 15 in the arithmetic of the PNG, the audio and the keys, when
// nothing ran beside it.
constexpr double kInstructionsPerNanosecond = 6;
constexpr double millionInstructionsIn(double milliseconds) {
    return milliseconds * kInstructionsPerNanosecond;
}

double medianOf(std::vector<double> values);

}  // namespace vantelo::bench
