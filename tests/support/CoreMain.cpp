#include <gmock/gmock.h>

#include <QCoreApplication>

#include "tests/support/TestProcess.h"

int main(int argc, char** argv) {
    const vantelo::TestProcess process;
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
