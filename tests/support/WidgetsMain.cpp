/*
 * Fixes the environment before QApplication reads it, and hooks in the fresh start before any case
 * runs.
 */
#include <gmock/gmock.h>

#include <QApplication>

#include "tests/support/TestProcess.h"
#include "tests/support/WithoutModule.h"

int main(int argc, char** argv) {
    vantelo::TestProcess process;
    testing::InitGoogleMock(&argc, argv);
    vantelo::useTheCasesQtPlugins();
    const QApplication application(argc, argv);
    process.startEveryCase();
    return RUN_ALL_TESTS();
}
