/*
 * Runs the current test case again in a child process whose environment has been changed. A marker
 * variable tells the two processes apart: the child finds its own argument there and returns true,
 * while the parent prepares the environment, waits in runAgain and returns false. Each function
 * has a marker of its own and the child inherits its parent's environment, so one case can combine
 * them, one process deeper each time.
 */
#include "tests/support/WithoutModule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/core/BackendModule.h"

namespace vantelo {
namespace {

constexpr char kWithout[] = "VANTELO_TEST_WITHOUT_MODULE";
constexpr char kWithoutQtPlugins[] = "VANTELO_TEST_WITHOUT_QT_PLUGINS";
constexpr char kQtPlugins[] = "VANTELO_TEST_QT_PLUGINS";
constexpr char kWith[] = "VANTELO_TEST_WITH";

// A folder of links to the entries of another, but for the one left out.
void linkAllBut(const QDir& from, const QString& left, const QTemporaryDir& copy, QDir::Filters filters) {
    // If the entry were not there, the copy would lack nothing and the case would prove nothing.
    EXPECT_TRUE(from.exists(left)) << left.toStdString();
    for (const QFileInfo& entry : from.entryInfoList(filters | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == left) continue;
        EXPECT_TRUE(QFile::link(entry.absoluteFilePath(), copy.filePath(entry.fileName())));
    }
}

void runAgain(QProcessEnvironment environment) {
    const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(environment);
    // With both channels in one, a failure in the parent shows all that the child printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo("/proc/self/exe").canonicalFilePath(),
                {QString("--gtest_filter=%1.%2").arg(info.test_suite_name(), info.name())});
    EXPECT_TRUE(child.waitForFinished(600'000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // GoogleTest also exits with 0 when the filter matches no test or the case is skipped, so the
    // count of passed tests is checked too.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace

bool inProcessWithout(const char* module) {
    if (qEnvironmentVariable(kWithout) == module) return true;
    // The folder goes when this function returns, which is after runAgain has waited for the child
    // that loads from it.
    const QTemporaryDir copy;
    linkAllBut(QDir(BackendModule::folder()), QString("libvantelo_%1.so").arg(module), copy, QDir::Files);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", copy.path());
    environment.insert(kWithout, module);
    runAgain(environment);
    return false;
}

bool inProcessWithoutQtPlugins(const char* folder) {
    if (qEnvironmentVariable(kWithoutQtPlugins) == folder) return true;
    const QTemporaryDir copy;
    // Qt groups its plug-ins in folders, so whole folders are linked here, not files.
    linkAllBut(QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)), folder, copy, QDir::Dirs);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kQtPlugins, copy.path());
    environment.insert(kWithoutQtPlugins, folder);
    runAgain(environment);
    return false;
}

void useTheCasesQtPlugins() {
    // This replaces Qt's list of paths rather than adding to it; in the parent the variable is
    // unset and the list stays as it is.
    if (qEnvironmentVariableIsSet(kQtPlugins)) QCoreApplication::setLibraryPaths({qEnvironmentVariable(kQtPlugins)});
}

bool inProcessWith(const char* variable, const QString& value) {
    if (qEnvironmentVariable(kWith) == variable) return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    environment.insert(kWith, variable);
    runAgain(environment);
    return false;
}

}  // namespace vantelo
