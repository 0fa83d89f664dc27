#pragma once

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

#include "tools/benchmarks/Count.h"

// Prints a line at the window's first frame, with the instructions up to it when counted; then, after a second of
// rest, the resident KiB and what the rest took: its instructions when counted, or else its CPU milliseconds.
inline int probe(QWidget& window) {
    window.show();
    QApplication::processEvents();
    window.repaint();
    std::printf("frame %.0f\n", vantelo::bench::isCounted() ? vantelo::bench::instructionsSoFar() : 0.0);
    std::fflush(stdout);

    const auto rest = [] {
        QTimer::singleShot(1000, QApplication::quit);
        QApplication::exec();
    };
    double restTook = 0;
    if (vantelo::bench::isCounted()) {
        restTook = vantelo::bench::instructions(rest);
    } else {
        const std::clock_t restBegan = std::clock();
        rest();
        restTook = 1000.0 * static_cast<double>(std::clock() - restBegan) / CLOCKS_PER_SEC;
    }
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    const QString resident = QString(status.readAll()).section("VmRSS:", 1).simplified().section(' ', 0, 0);
    std::printf("%s %f\n", qPrintable(resident), restTook);
    return 0;
}
