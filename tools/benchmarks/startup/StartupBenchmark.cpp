#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

#include "tools/benchmarks/Figure.h"

namespace vantelo::bench {
namespace {

// The application's starts and the empty window's come in turn, so that both meet the machine as it is, and rest a
// second before they end. Of their resident memory the least stands, since the shared machine's load only ever adds.
constexpr int kRests = 3;

struct Start {
    double firstFrame = 0;
    double resident = 0;
    double rest = 0;
};

// The numbers that the probe prints, at least `count` of them.
std::vector<double> probeSays(const QString& probe, std::size_t count, CountFrom counted, const QTemporaryDir* counts) {
    QProcess process;
    const QString program = QCoreApplication::applicationDirPath() + "/probe_" + probe;
    if (counts)
        startCounted(process, program, *counts, counted);
    else
        process.start(program, QStringList());
    process.waitForFinished(-1);
    std::vector<double> numbers;
    for (const QByteArray& word : process.readAll().simplified().split(' ')) numbers.push_back(word.toDouble());
    if (process.exitCode() != 0 || numbers.size() < count) throw std::runtime_error("the probe failed");
    return numbers;
}

Start start(const QString& probe, CountFrom counted = CountFrom::Request, const QTemporaryDir* counts = nullptr) {
    const std::vector<double> said = probeSays(probe, 4, counted, counts);
    return {said[1], said[2], said[3]};
}

double memoryTimesEmptyWindow() {
    double application = 1e12, empty = 1e12;
    for (int run = 0; run < kRests; ++run) {
        application = std::min(application, start("Application").resident);
        empty = std::min(empty, start("EmptyWindow").resident);
    }
    return application / empty;
}

struct Counts {
    double firstFrame = 0;
    double idle = 0;
    double firstRequest = 0;
    double firstSound = 0;
};

// From the program's first instruction, its loading included, to the first frame; and what the application does in a
// second of rest after it: its blinking cursor, and whatever polls. Then the backends that the first frame does
// without, which load at their first use: the first request loads libcurl with its TLS stack, and the first sound the
// sound server's client with Qt's multimedia.
const Counts& counts() {
    static EachRound<Counts> made([] {
        const QTemporaryDir folder;
        const Start application = start("Application", CountFrom::Start, &folder);
        const Start empty = start("EmptyWindow", CountFrom::Start, &folder);
        const std::vector<double> firstUses = probeSays("FirstUse", 2, CountFrom::Request, &folder);
        return Counts{application.firstFrame / empty.firstFrame, application.rest / 1e6, firstUses[0] / 1e6,
                      firstUses[1] / 1e6};
    });
    return made();
}

// Beyond the empty window's, the first frame holds the login screen's widgets, its text at six sizes, its SVG logo and
// the program's own libraries. Two machines once differed by 0.2 in this figure, from the loading of 97 libraries to
// the window's 48, which costs more on one machine than on another; loading 54 to its 48, the program keeps a sixth of
// that difference, and the margin of a tenth is several times as much.
const bool kFirstFrame = atMost(
    "First frame, instructions, times an empty Qt window", 1.5, [] { return counts().firstFrame; }, Meter::Callgrind);
const bool kMemory = atMost("Memory, times an empty Qt window", 2, memoryTimesEmptyWindow);

// Each within a tenth of the tenth of a second in which the answer to a tap feels immediate.
const bool kFirstRequest = atMost(
    "The first request's loading, M instructions", millionInstructionsIn(10), [] { return counts().firstRequest; },
    Meter::Callgrind);
const bool kFirstSound = atMost(
    "The first sound's loading, M instructions", millionInstructionsIn(10), [] { return counts().firstSound; },
    Meter::Callgrind);
const bool kIdle = atMost(
    "An idle second, M instructions", millionInstructionsIn(5), [] { return counts().idle; }, Meter::Callgrind);

}  // namespace
}  // namespace vantelo::bench
