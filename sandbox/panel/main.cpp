#include <QApplication>
#include <csignal>
#include <cstdio>

#include "app/shell/AppDelegate.h"
#include "platform/core/Configuration.h"
#include "sandbox/panel/Desk.h"

using namespace vantelo;

int main(int argc, char** argv) try {
    // A file size limit, a shell's or a service manager's, would end the program at the first write past it. Ignored,
    // that write fails, and its file keeps what it held, as on a full disk, which the program tells.
    std::signal(SIGXFSZ, SIG_IGN);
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
