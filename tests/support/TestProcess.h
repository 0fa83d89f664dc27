#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace vantelo {

// Makes a process repeatable and harmless: no display, the virtual clock at 2026-06-15 10:00:00 in Beijing,
// seeded chance, the default settings and a data folder of its own.
class TestProcess {
public:
    TestProcess();

    // Puts back all that the design keeps for the process, so that each case starts as the first did: no shared
    // instance and no work on the run loops, no devices, the environment, a new data folder, the clock and the seed.
    void startCase();
    // Has every test case of this program start so.
    void startEveryCase();

private:
    QTemporaryDir data_;
    QProcessEnvironment environment_;
};

}  // namespace vantelo
