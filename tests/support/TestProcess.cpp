/*
 * Gives a test program a fixed environment and brings it back to that before a case. The
 * constructor sets the variables, takes a snapshot of the environment and runs startCase, which
 * compares the live environment with that snapshot. startEveryCase hooks startCase into
 * GoogleTest's events, so the object must outlive the test run.
 */
#include "tests/support/TestProcess.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>
#include <QDir>

#include <ctime>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Shared.h"
#include "platform/devices/Devices.h"

namespace vantelo {

QString TestProcess::dataFolderTemplate() {
    constexpr const char* kMemory = "/dev/shm";
    constexpr unsigned long long kRoom = 1ULL << 30;
    struct statvfs memory {};
    // f_bavail counts free units of f_frsize bytes: with units of 4096 bytes, 262,144 must be free
    // to reach 1 << 30.
    const bool hasRoom = ::statvfs(kMemory, &memory) == 0 &&
                         static_cast<unsigned long long>(memory.f_bavail) * memory.f_frsize >= kRoom &&
                         ::access(kMemory, W_OK | X_OK) == 0;
    return (hasRoom ? QString(kMemory) : QDir::tempPath()) + "/vantelo-XXXXXX";
}

TestProcess::TestProcess() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", data_.path().toUtf8());
    qputenv("VANTELO_DATA", data_.filePath("data").toUtf8());
    qunsetenv("VANTELO_CONFIG");
    qputenv("LC_ALL", "C.UTF-8");
    // POSIX counts the offset westwards, so CST-8 is eight hours ahead of UTC.
    qputenv("TZ", "CST-8");
    environment_ = QProcessEnvironment::systemEnvironment();
    startCase();
}

void TestProcess::startCase() {
    // The instances end before the run loops are emptied, since one may post work as it ends.
    endSharedInstances();
    dropAllWork();
    devices() = {};

    const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
    for (const QString& name : now.keys())
        if (!environment_.contains(name)) qunsetenv(name.toUtf8());
    for (const QString& name : environment_.keys())
        if (now.value(name) != environment_.value(name)) qputenv(name.toUtf8(), environment_.value(name).toUtf8());
    // The C library keeps the zone it has read, so it must be told to read TZ again.
    tzset();

    QDir(data_.filePath("data")).removeRecursively();
    Clock::useVirtual(QDateTime({2026, 6, 15}, {10, 0}));
    Random::seed(1);
}

void TestProcess::startEveryCase() {
    class Starter : public testing::EmptyTestEventListener {
    public:
        explicit Starter(TestProcess& process) : process_(process) {}

    private:
        void OnTestStart(const testing::TestInfo&) override { process_.startCase(); }

        TestProcess& process_;
    };
    // GoogleTest's list owns the listener from here on and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new Starter(*this));
}

}  // namespace vantelo
