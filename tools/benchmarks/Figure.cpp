#include "tools/benchmarks/Figure.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "tests/support/TestProcess.h"

namespace vantelo::bench {
namespace {

// The first round fills caches and the allocator, and another program's burst may slow any round: so the first is
// left out, and of the rest the median stands.
constexpr int kWarmUps = 1;
constexpr int kRounds = 5;

int roundUnderWay = 0;

struct Figure {
    std::string name;
    double goal;
    bool isFloor;
    std::function<double()> measure;
};

std::vector<Figure>& figures() {
    static std::vector<Figure> all;
    return all;
}

struct BestRun : benchmark::BenchmarkReporter {
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds = std::min(seconds, run.cpu_accumulated_time / run.iterations);
    }

    double seconds = std::numeric_limits<double>::infinity();
};

// How far, as a share of the median, the farthest round lay from it.
double spreadOf(const std::vector<double>& values, double median) {
    double farthest = 0;
    for (const double value : values) farthest = std::max(farthest, std::abs(value - median));
    return median == 0 ? 0 : farthest / std::abs(median);
}

}  // namespace

double medianOf(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

int currentRound() {
    return roundUnderWay;
}

bool atLeast(const std::string& figure, double goal, std::function<double()> measure) {
    figures().push_back({figure, goal, true, std::move(measure)});
    return true;
}

bool atMost(const std::string& figure, double goal, std::function<double()> measure) {
    figures().push_back({figure, goal, false, std::move(measure)});
    return true;
}

double cpuSeconds(const std::function<void()>& work) {
    const auto repeat = [&](benchmark::State& state) {
        while (state.KeepRunning()) work();
    };
    benchmark::RegisterBenchmark("work", repeat)->MinTime(0.2)->Repetitions(3);
    BestRun best;
    benchmark::RunSpecifiedBenchmarks(&best);
    benchmark::ClearRegisteredBenchmarks();
    return best.seconds;
}

double cpuSecondsOnce(const std::function<void()>& work) {
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    };
    const double start = now();
    work();
    return now() - start;
}

}  // namespace vantelo::bench

int main(int argc, char** argv) {
    using namespace vantelo::bench;
    vantelo::TestProcess process;
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    std::vector<std::vector<double>> rounds(figures().size());
    for (roundUnderWay = 0; roundUnderWay < kWarmUps + kRounds; ++roundUnderWay)
        for (std::size_t each = 0; each < figures().size(); ++each) {
            // Each measures from the same start: the clock, the seed, no shared instance left by the last.
            process.startCase();
            const double value = figures()[each].measure();
            if (roundUnderWay >= kWarmUps) rounds[each].push_back(value);
        }
    bool isAnyShort = false;
    for (std::size_t each = 0; each < figures().size(); ++each) {
        const Figure& figure = figures()[each];
        const double median = medianOf(rounds[each]);
        const bool isMet = figure.isFloor ? median >= figure.goal : median <= figure.goal;
        std::printf("%-64s %10.2f ±%4.1f%%  %s %-7g %s\n", figure.name.c_str(), median,
                    100 * spreadOf(rounds[each], median), figure.isFloor ? ">=" : "<=", figure.goal,
                    isMet ? "ok" : "short");
        isAnyShort |= !isMet;
    }
    return isAnyShort ? 1 : 0;
}
