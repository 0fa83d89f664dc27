#include <QApplication>

#include "app/binding/BindLanyaViewController.h"
#include "platform/devices/Devices.h"
#include "platform/ui/Window.h"
#include "sandbox/phone/Surroundings.h"
#include "tests/support/ReaderCrowd.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo {
namespace {

constexpr int kReaders = 1'000;

// The binding's list of readers in reach, in a crowd of so many of one family, each heard in turn.
struct Crowd {
    explicit Crowd(ReaderFamily::Driver driver)
        : family(ReaderFamily::of(driver)), crowd(QString(family.prefix) + '9', family.serialLength) {
        devices().bluetooth = &crowd;
        devices().location = &location;
        devices().geocoder = &geocoder;
        window.show();
        window.navigation().push(std::make_unique<ui::Screen>());
        auto screen = std::make_unique<BindLanyaViewController>();
        screen->family = &family;
        window.navigation().push(std::move(screen));
        // Until the screen is in view and knows its city.
        finishWork(2s);
    }

    static void finishWork(Duration wait = 0s) {
        driveUntil([] { return false; }, wait);
        QApplication::processEvents();
    }
    // From the radio's report to the list painted.
    void hear(int readers = 1) {
        for (int reader = 0; reader < readers; ++reader) {
            crowd.hearNext();
            finishWork();
        }
    }

    const ReaderFamily& family;
    ReaderCrowd crowd;
    sandbox::SandboxLocation location;
    sandbox::SandboxGeocoder geocoder;
    ui::Window window;
};

struct Figures {
    double last = 0;
    double lastOverTenth = 0;
};

Figures measure(ReaderFamily::Driver driver) {
    Crowd crowd(driver);
    crowd.hear(9);
    const double tenth = bench::instructions([&] { crowd.hear(); });
    crowd.hear(kReaders - 11);
    const double last = bench::instructions([&] { crowd.hear(); });
    return {last / 1e6, last / tenth};
}

const Figures& library() {
    static bench::EachRound<Figures> measured([] { return measure(ReaderFamily::Library); });
    return measured();
}
const Figures& aldun() {
    static bench::EachRound<Figures> measured([] { return measure(ReaderFamily::Aldun); });
    return measured();
}

// A name heard takes a small part of a frame at 60 Hz, and the last of a crowd as long as one of the first.
constexpr double kOneName = bench::millionInstructionsIn(1);
constexpr double kAsTheTenth = 1.25;

const bool kLibraryLast = bench::atMost(
    "The 1,000th library reader in reach heard, M instructions", kOneName, [] { return library().last; },
    bench::Meter::Callgrind);
const bool kLibraryGrowth = bench::atMost(
    "The 1,000th library reader in reach heard, times the 10th", kAsTheTenth, [] { return library().lastOverTenth; },
    bench::Meter::Callgrind);
const bool kAldunLast = bench::atMost(
    "The 1,000th Aldun reader in reach heard, M instructions", kOneName, [] { return aldun().last; },
    bench::Meter::Callgrind);
const bool kAldunGrowth = bench::atMost(
    "The 1,000th Aldun reader in reach heard, times the 10th", kAsTheTenth, [] { return aldun().lastOverTenth; },
    bench::Meter::Callgrind);

}  // namespace
}  // namespace vantelo
