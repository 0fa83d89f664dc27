#include "tools/benchmarks/Count.h"

#include <unistd.h>
#include <valgrind/callgrind.h>

#include <QFile>
#include <stdexcept>

namespace vantelo::bench {
namespace {

// Where callgrind writes its counts, for the counted program to read back.
constexpr const char* kCountsFolder = "VANTELO_BENCH_COUNTS";

// Has callgrind write its counts, and zero them; returns the instructions among them.
double dump() {
    static int dumps = 0;
    CALLGRIND_DUMP_STATS_AT("figure");
    // Callgrind numbers the dumps of a process from 1; "totals:" holds the one event it counts, instructions.
    QFile dump(QString("%1/counts.%2.%3").arg(qEnvironmentVariable(kCountsFolder)).arg(getpid()).arg(++dumps));
    if (!dump.open(QIODevice::ReadOnly)) throw std::runtime_error("callgrind wrote no count");
    for (QByteArray line = dump.readLine(); !line.isEmpty(); line = dump.readLine())
        if (line.startsWith("totals:")) return line.mid(7).trimmed().toDouble();
    throw std::runtime_error("callgrind's count has no total");
}

void mustBeCounted() {
    if (!isCounted()) throw std::logic_error("instructions are counted only under startCounted");
}

}  // namespace

bool isCounted() {
    return RUNNING_ON_VALGRIND && qEnvironmentVariableIsSet(kCountsFolder);
}

double instructions(const std::function<void()>& work) {
    mustBeCounted();
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    work();
    const double count = dump();
    CALLGRIND_STOP_INSTRUMENTATION;
    return count;
}

double instructionsSoFar() {
    mustBeCounted();
    return dump();
}

void startCounted(QProcess& process, const QString& program, const QTemporaryDir& counts, CountFrom from) {
    QProcessEnvironment environment = process.processEnvironment();
    if (environment.isEmpty()) environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kCountsFolder, counts.path());
    process.setProcessEnvironment(environment);
    process.start("valgrind", {"--tool=callgrind", "--quiet",
                               from == CountFrom::Start ? "--instr-atstart=yes" : "--instr-atstart=no",
                               "--callgrind-out-file=" + counts.path() + "/counts.%p", program});
}

}  // namespace vantelo::bench
