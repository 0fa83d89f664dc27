#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <functional>

// Counting instructions under callgrind. A count repeats whatever else the machine runs, where the CPU time of the same
// work on a shared host can grow by half for seconds or minutes at a time.
namespace vantelo::bench {

// Whether this program runs under callgrind, as startCounted starts it.
bool isCounted();

// The instructions that one call of `work` carries out, in every thread, in a program that startCounted started.
double instructions(const std::function<void()>& work);
// The instructions carried out since the program began, its loading included, in a program started with
// CountFrom::Start; and since the last count, after the first.
double instructionsSoFar();

enum class CountFrom {
    Request,  // nothing is instrumented until `instructions` asks, so that the rest runs some ten times faster
    Start,    // everything is, from the program's first instruction
};

// Starts `program` under callgrind, which writes each count into `counts`; the folder must outlive the process.
void startCounted(QProcess& process, const QString& program, const QTemporaryDir& counts,
                  CountFrom from = CountFrom::Request);

}  // namespace vantelo::bench
