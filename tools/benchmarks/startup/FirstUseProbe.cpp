#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/devices/AudioJack.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "platform/devices/qt/QtDevices.h"
#include "tools/benchmarks/Count.h"

using namespace vantelo;

// Prints the instructions of the program's first request and of its first sound, each of which opens its device's
// module and the libraries that come with it. The request goes to a closed port of this machine, and the sound to no
// sound server, so that neither depends on what the machine has.
int main(int argc, char** argv) {
    const QTemporaryDir folder;
    qputenv("PULSE_SERVER", "unix:" + folder.filePath("no-sound").toUtf8());
    const QApplication application(argc, argv);
    const QtDevices devices;
    const double request = bench::instructions(
        [] { vantelo::devices().http->send({.url = QUrl("http://127.0.0.1:9/")}, [](const auto&) {}); });
    const double sound = bench::instructions([] {
        AudioJack& jack = *vantelo::devices().audioJack;
        if (jack.route()) jack.play({}, [](auto) {});
    });
    std::printf("%f %f\n", request, sound);
    return 0;
}
