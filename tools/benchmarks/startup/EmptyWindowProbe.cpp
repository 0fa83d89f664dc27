/*
 * Gives probe() a bare label as its window, the measure for the application's figures.
 */
#include <QLabel>

#include "tools/benchmarks/startup/Probe.h"

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    QLabel window("商户收款");
    window.resize(375, 667);
    return probe(window);
}
