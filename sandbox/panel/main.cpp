#include <QApplication>
#include <cstdio>

#include "app/shell/AppDelegate.h"
#include "platform/core/Configuration.h"
#include "sandbox/panel/Desk.h"

using namespace vantelo;

int main(int argc, char** argv) try {
    Configuration::check();
    const QApplication application(argc, argv);
    QApplication::setApplicationName("vantelo-sandbox");
    sandbox::World world;
    world.serveOverHttp();

    AppDelegate delegate;
    sandbox::Desk desk(delegate.window(), world);
    desk.show();
    return QApplication::exec();
} catch (const ConfigurationError& error) {
    std::fprintf(stderr, "vantelo-sandbox: %s\n", error.what());
    return EXIT_FAILURE;
}
