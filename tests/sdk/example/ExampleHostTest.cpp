#include "sdk/example/ExampleHost.h"

#include <gmock/gmock.h>

#include <QFile>

#include "platform/devices/Devices.h"
#include "sandbox/readers/library/LibraryReader.h"

namespace vantelo::sdk {
namespace {

QString contentsOf(const char* path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QString();
}

TEST(ExampleHost, ReadsACardThroughTheSharedLibrary) {
    sandbox::SandboxBluetooth air;
    devices().bluetooth = &air;
    sandbox::LibraryReader reader(air);
    reader.setPresent(true);
    QString printed;
    QTextStream out(&printed);

    ExampleHost host(out);
    ASSERT_TRUE(driveUntil([&] { return reader.isWaitingForCard(); }, 10s));
    reader.insert(sandbox::cards::creditChip);
    ASSERT_TRUE(driveUntil([&] { return reader.isWaitingForPin(); }, 10s));
    reader.enterPin("");
    ASSERT_TRUE(driveUntil([&] { return host.isDone; }, 10s));
    EXPECT_EQ(printed, "Swipe or insert a card\nCard ending in 8155\n");
}

TEST(ExampleHost, FindsNoReaderOnAPhoneWithoutBluetooth) {
    QString printed;
    QTextStream out(&printed);
    ExampleHost host(out);
    ASSERT_TRUE(driveUntil([&] { return host.isDone; }, 11s));
    EXPECT_EQ(printed, "No reader in reach\n");
}

TEST(ExampleHost, IsTheOneInTheReadme) {
    const QString shown = contentsOf(SDK_FOLDER "/README.md").section("```cpp\n", 1).section("```", 0, 0);
    EXPECT_TRUE(shown.contains("class ExampleHost"));
    EXPECT_TRUE(contentsOf(SDK_FOLDER "/example/ExampleHost.h").contains(shown));
}

}  // namespace
}  // namespace vantelo::sdk
