#include <gmock/gmock.h>

#include <QCoreApplication>

#include "tests/support/TestProcess.h"

int main(int argc, char** argv) {
    vantelo::TestProcess process;
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    process.startEveryCase();
    return RUN_ALL_TESTS();
}
