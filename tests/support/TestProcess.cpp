#include "tests/support/TestProcess.h"

#include <ctime>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"

namespace vantelo {

TestProcess::TestProcess() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", data_.path().toUtf8());
    qputenv("VANTELO_DATA", data_.filePath("data").toUtf8());
    qunsetenv("VANTELO_CONFIG");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("TZ", "CST-8");
    tzset();
    Clock::useVirtual(QDateTime({2026, 6, 15}, {10, 0}));
    Random::seed(1);
}

}  // namespace vantelo
