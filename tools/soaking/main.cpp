/*
 * Runs a seeded series of payments from the command line, prints the tally and reports the verdict
 * as the exit code: 0 for a clean full run, 1 otherwise, 2 for bad arguments.
 */
#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>

#include "platform/core/Random.h"
#include "tests/support/TestProcess.h"
#include "tools/soaking/Soak.h"

int main(int argc, char** argv) {
    const vantelo::TestProcess process;
    const QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto option = [&](const QString& name, qulonglong fallback) {
        const qsizetype at = arguments.indexOf(name);
        // Starts true only if the option is absent. A trailing "--seed" without a value leaves it
        // false and "--seed x" makes the conversion clear it, so both end in the usage message
        // instead of the fallback.
        bool isNumber = at < 0;
        const qulonglong value =
            at < 0 || at + 1 >= arguments.size() ? fallback : arguments[at + 1].toULongLong(&isNumber);
        if (!isNumber) {
            std::fprintf(stderr, "Usage: vantelo-soak [--payments N] [--seed S] [--verbose]\n");
            std::exit(2);
        }
        return value;
    };
    const qulonglong payments = option("--payments", 100);
    const qulonglong seed = option("--seed", 1);
    // The offscreen display warns whenever the window turns.
    QLoggingCategory::setFilterRules("default.warning=false");
    vantelo::Random::seed(seed);

    vantelo::soak::Soak soak(seed, arguments.contains("--verbose"));
    std::printf("Soak of %llu payments with seed %llu\n", payments, seed);
    soak.run(int(payments));
    std::printf("%s\n%d payments, %d violations\n", qPrintable(soak.tally()), soak.payments(), soak.violations());
    // A run that ends before the requested number of payments fails too, even without a violation.
    return soak.violations() == 0 && soak.payments() == int(payments) ? 0 : 1;
}
