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
    // The phone's flash is its own, while the disk here is shared with every test that runs at once: a sync of a
    // settings file on it waits for the others' writes, hundreds of milliseconds on a busy machine, as the phone's
    // never does. So the data folder is in memory where the machine has room for it there.
    static QString dataFolderTemplate();
    QTemporaryDir data_{dataFolderTemplate()};
    QProcessEnvironment environment_;
};

}  // namespace vantelo
