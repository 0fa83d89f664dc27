#include <QApplication>
#include <cstdio>

#include "app/shell/AppDelegate.h"
#include "platform/core/Configuration.h"
#include "platform/ui/Layout.h"
#include "sandbox/panel/Panel.h"

using namespace vantelo;

int main(int argc, char** argv) try {
    Configuration::check();
    const QApplication application(argc, argv);
    QApplication::setApplicationName("vantelo-sandbox");
    sandbox::World world;
    world.serveOverHttp();

    // The desk outlives the phone's window, which belongs to the application.
    const std::unique_ptr<ui::Box> desk(ui::row({}, ui::kMargin)->padded(ui::kMargin, ui::kMargin)->filled(ui::kLine));
    AppDelegate delegate;
    desk->add(ui::centred(&delegate.window()))->add(new sandbox::Panel(world));
    desk->layout()->setSizeConstraint(QLayout::SetFixedSize);
    desk->setWindowTitle("Vantelo sandbox");
    desk->show();
    return QApplication::exec();
} catch (const ConfigurationError& error) {
    std::fprintf(stderr, "vantelo-sandbox: %s\n", error.what());
    return EXIT_FAILURE;
}
