#pragma once

#include <QTemporaryDir>

namespace vantelo {

// Makes a process repeatable and harmless: no display, the virtual clock at 2026-06-15 10:00:00 in Beijing,
// seeded chance, the default settings and a data folder of its own.
class TestProcess {
public:
    TestProcess();

private:
    QTemporaryDir data_;
};

}  // namespace vantelo
