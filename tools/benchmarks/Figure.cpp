#include "tools/benchmarks/Figure.h"

#include <time.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "tests/support/TestProcess.h"

namespace vantelo::bench {
namespace {

// The first round fills caches and the allocator, and another program's burst may slow any round: so the first is
// left out, and of the rest the median stands. A count repeats, and callgrind runs the work some fifty times slower, so
// three rounds show that it does.
constexpr int kWarmUps = 1;
constexpr int kTimedRounds = 5;
constexpr int kCountedRounds = 3;

int roundUnderWay = 0;

struct Figure {
    std::string name;
    double goal;
    bool isFloor;
    std::function<double()> measure;
    Meter meter;
};

std::vector<Figure>& figures() {
    static std::vector<Figure> all;
    return all;
}

double processCpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// Times calls of one piece of work in batches long enough for the clock, and keeps the fastest.
class Batches {
public:
    explicit Batches(const std::function<void()>& work) : work_(work) {
        // The first call warms up; then the batch doubles until it lasts long enough.
        work_();
        while (time() < kBatchSeconds) calls_ *= 2;
    }

    // Runs one batch; returns its CPU seconds.
    double time() {
        const double start = processCpuSeconds();
        for (long call = 0; call < calls_; ++call) work_();
        const double seconds = processCpuSeconds() - start;
        best_ = std::min(best_, seconds / static_cast<double>(calls_));
        return seconds;
    }

    double best() const { return best_; }

private:
    static constexpr double kBatchSeconds = 0.001;

    const std::function<void()>& work_;
    long calls_ = 1;
    double best_ = std::numeric_limits<double>::infinity();
};

constexpr double kTimingSeconds = 0.2;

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

bool atLeast(const std::string& figure, double goal, std::function<double()> measure, Meter meter) {
    figures().push_back({figure, goal, true, std::move(measure), meter});
    return true;
}

bool atMost(const std::string& figure, double goal, std::function<double()> measure, Meter meter) {
    figures().push_back({figure, goal, false, std::move(measure), meter});
    return true;
}

double timesAsFast(const std::function<void()>& work, const std::function<void()>& reference) {
    Batches ours(work), theirs(reference);
    for (double spent = 0; spent < 2 * kTimingSeconds;) spent += ours.time() + theirs.time();
    return theirs.best() / ours.best();
}

namespace {

// Measures the figures of one meter and prints their rows; returns whether all are met.
bool measureAll(Meter meter, vantelo::TestProcess& process) {
    std::vector<Figure*> measured;
    for (Figure& figure : figures())
        if (figure.meter == meter) measured.push_back(&figure);
    std::vector<std::vector<double>> rounds(measured.size());
    const int roundCount = meter == Meter::Native ? kTimedRounds : kCountedRounds;
    for (roundUnderWay = 0; roundUnderWay < kWarmUps + roundCount; ++roundUnderWay)
        for (std::size_t each = 0; each < measured.size(); ++each) {
            // Each measures from the same start: the clock, the seed, no shared instance left by the last.
            process.startCase();
            const double value = measured[each]->measure();
            if (roundUnderWay >= kWarmUps) rounds[each].push_back(value);
        }
    bool isAllMet = true;
    for (std::size_t each = 0; each < measured.size(); ++each) {
        const Figure& figure = *measured[each];
        const double median = medianOf(rounds[each]);
        const bool isMet = figure.isFloor ? median >= figure.goal : median <= figure.goal;
        std::printf("%-64s %10.2f ±%4.1f%%  %s %-7g %s\n", figure.name.c_str(), median,
                    100 * spreadOf(rounds[each], median), figure.isFloor ? ">=" : "<=", figure.goal,
                    isMet ? "ok" : "short");
        std::fflush(stdout);
        isAllMet &= isMet;
    }
    return isAllMet;
}

// Runs this program again under callgrind, which measures the counted figures and prints their rows.
bool countUnderCallgrind() {
    const QTemporaryDir counts;
    QProcess callgrind;
    callgrind.setProcessChannelMode(QProcess::ForwardedChannels);
    startCounted(callgrind, QCoreApplication::applicationFilePath(), counts);
    if (!callgrind.waitForStarted()) {
        std::fprintf(stderr, "The counted figures need valgrind, which is not installed.\n");
        return false;
    }
    callgrind.waitForFinished(-1);
    return callgrind.exitStatus() == QProcess::NormalExit && callgrind.exitCode() == 0;
}

}  // namespace

}  // namespace vantelo::bench

int main(int argc, char** argv) {
    using namespace vantelo::bench;
    vantelo::TestProcess process;
    const QApplication application(argc, argv);
    if (isCounted()) return measureAll(Meter::Callgrind, process) ? 0 : 1;
    // The counts alone repeat exactly on any machine, however busy, as CI's must.
    const bool isCountOnly = argc > 1 && std::string_view(argv[1]) == "--counted";
    bool isAllMet = isCountOnly || measureAll(Meter::Native, process);
    if (std::ranges::any_of(figures(), [](const Figure& figure) { return figure.meter == Meter::Callgrind; }))
        isAllMet &= countUnderCallgrind();
    return isAllMet ? 0 : 1;
}
