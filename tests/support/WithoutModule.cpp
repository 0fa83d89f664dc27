#include "tests/support/WithoutModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/core/BackendModule.h"

namespace vantelo {
namespace {

constexpr char kWithout[] = "VANTELO_TEST_WITHOUT_MODULE";

}  // namespace

bool inProcessWithout(const char* module) {
    if (qEnvironmentVariable(kWithout) == module) return true;

    const QTemporaryDir copy;
    const QDir libraries(BackendModule::folder());
    const QString left = QString("libvantelo_%1.so").arg(module);
    EXPECT_TRUE(libraries.exists(left)) << left.toStdString();
    for (const QFileInfo& entry : libraries.entryInfoList(QDir::Files)) {
        if (entry.fileName() == left) continue;
        EXPECT_TRUE(QFile::link(entry.absoluteFilePath(), copy.filePath(entry.fileName())));
    }

    const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", copy.path());
    environment.insert(kWithout, module);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo("/proc/self/exe").canonicalFilePath(),
                {QString("--gtest_filter=%1.%2").arg(info.test_suite_name(), info.name())});
    EXPECT_TRUE(child.waitForFinished(600'000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return false;
}

}  // namespace vantelo
