/*
 * Connects libFuzzer's two entry points to the seeds() and run() of the fuzzer linked in. What
 * initialization sets up stays for every later input.
 */
#include "tools/fuzzers/Fuzzer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include "platform/core/QtBytes.h"
#include "tests/support/TestProcess.h"

using namespace vantelo;

// With $VANTELO_CORPUS set, the seeds are first written into that folder.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static const TestProcess process;
    // A weak function that no fuzzer defines has a null address, so this asks whether the fuzzer
    // makes its own application.
    if (fuzz::application)
        fuzz::application(*argc, *argv);
    else
        new QCoreApplication(*argc, *argv);
    QLoggingCategory::setFilterRules("vantelo.*=false");
    if (const QString corpus = qEnvironmentVariable("VANTELO_CORPUS"); !corpus.isEmpty()) {
        for (int number = 0; const Bytes& seed : fuzz::seeds()) {
            QFile file(QString("%1/seed-%2").arg(corpus).arg(++number));
            if (file.open(QIODevice::WriteOnly)) file.write(toByteArray(seed));
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::run({data, size});
    return 0;
}
