#pragma once

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

// Prints a line at the window's first frame; then, after a second of rest, the resident KiB and the CPU milliseconds
// that the rest took.
inline int probe(QWidget& window) {
    window.show();
    QApplication::processEvents();
    window.repaint();
    std::puts("frame");
    std::fflush(stdout);

    const std::clock_t restBegan = std::clock();
    QTimer::singleShot(1000, QApplication::quit);
    QApplication::exec();
    const double cpuMilliseconds = 1000.0 * static_cast<double>(std::clock() - restBegan) / CLOCKS_PER_SEC;
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    const QString resident = QString(status.readAll()).section("VmRSS:", 1).simplified().section(' ', 0, 0);
    std::printf("%s %f\n", qPrintable(resident), cpuMilliseconds);
    return 0;
}
