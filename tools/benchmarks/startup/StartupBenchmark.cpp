#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include "tools/benchmarks/Figure.h"

namespace vantelo::bench {
namespace {

struct Start {
    double seconds = 1e9;
    double residentKiB = 1e9;
    double idleCpuMilliseconds = 1e9;
};

// The shared machine's load only ever adds time, so each figure is the best of several starts. Most starts end at
// the first frame; the first few also rest for their memory and idle figures.
constexpr int kStarts = 9;
constexpr int kRests = 3;

Start bestStartOf(const QString& probe) {
    Start best;
    for (int run = 0; run < kStarts; ++run) {
        QProcess process;
        QElapsedTimer stopwatch;
        stopwatch.start();
        process.start(QCoreApplication::applicationDirPath() + "/probe_" + probe, QStringList());
        process.waitForReadyRead();
        best.seconds = std::min(best.seconds, static_cast<double>(stopwatch.nsecsElapsed()) / 1e9);
        if (run >= kRests) {
            process.kill();
            process.waitForFinished();
            continue;
        }
        process.waitForFinished();
        const QList<QByteArray> words = process.readAll().simplified().split(' ');
        best.residentKiB = std::min(best.residentKiB, words.at(1).toDouble());
        best.idleCpuMilliseconds = std::min(best.idleCpuMilliseconds, words.at(2).toDouble());
    }
    return best;
}

const Start& application() {
    static EachRound<Start> start([] { return bestStartOf("Application"); });
    return start();
}

double timesEmptyWindow(double Start::*figure) {
    static EachRound<Start> empty([] { return bestStartOf("EmptyWindow"); });
    return application().*figure / empty().*figure;
}

const bool kFirstFrame =
    atMost("First frame, times an empty Qt window", 2, [] { return timesEmptyWindow(&Start::seconds); });
const bool kMemory =
    atMost("Memory, times an empty Qt window", 2, [] { return timesEmptyWindow(&Start::residentKiB); });
const bool kIdle = atMost("CPU in an idle second, ms", 5, [] { return application().idleCpuMilliseconds; });

}  // namespace
}  // namespace vantelo::bench
