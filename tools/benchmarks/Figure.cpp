#include "tools/benchmarks/Figure.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <limits>

#include "tests/support/TestProcess.h"

namespace vantelo::bench {
namespace {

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

}  // namespace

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

}  // namespace vantelo::bench

int main(int argc, char** argv) {
    const vantelo::TestProcess process;
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    bool isAnyShort = false;
    for (const auto& figure : vantelo::bench::figures()) {
        const double value = figure.measure();
        const bool isMet = figure.isFloor ? value >= figure.goal : value <= figure.goal;
        std::printf("%-64s %10.2f  %s %-7g %s\n", figure.name.c_str(), value, figure.isFloor ? ">=" : "<=", figure.goal,
                    isMet ? "ok" : "short");
        isAnyShort |= !isMet;
    }
    return isAnyShort ? 1 : 0;
}
