#include <QApplication>
#include <csignal>
#include <cstdio>

#include "app/net/TransportAF.h"
#include "app/shell/AppDelegate.h"
#include "platform/core/Configuration.h"
#include "platform/devices/qt/QtDevices.h"

using namespace vantelo;

int main(int argc, char** argv) try {
    // A file size limit, a shell's or a service manager's, would end the program at the first write past it. Ignored,
    // that write fails, and its file keeps what it held, as on a full disk, which the program tells.
    std::signal(SIGXFSZ, SIG_IGN);
    Configuration::check();
    if (TransportAF::serverAddress().isEmpty())
        throw ConfigurationError(
            "the setting server/address is empty. Put the app server's address in a file of your own, such as\n"
            "    [server]\n"
            "    address = https://pay.example.com\n"
            "and name that file in $VANTELO_CONFIG. Leave etc/vantelo.ini beside the program as it is: every build "
            "writes it anew. Or try vantelo-sandbox, which needs no server.");

    const QApplication application(argc, argv);
    QApplication::setApplicationName("Vantelo");
    const QtDevices devices;
    AppDelegate delegate;
    delegate.window().show();
    return QApplication::exec();
} catch (const ConfigurationError& error) {
    std::fprintf(stderr, "Vantelo: %s\n", error.what());
    return EXIT_FAILURE;
}
