/*
 * Runs the facade against a simulated reader and lets a test follow both ends. Calls go in through
 * facade, the answers arrive as lines of the screen, and the frames that the reader hears are kept
 * raw in frames and as text in heard. Time passes only while driveUntil runs, so a test waits with
 * pass, next or rest. The helpers bring the reader to a usual starting point.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/core/QtBytes.h"
#include "platform/devices/AppState.h"
#include "platform/devices/Devices.h"
#include "readers/zezov/DezErezoController.h"
#include "readers/zezov/EmvDeviceController.h"
#include "sandbox/readers/zezov/ZezovReader.h"
#include "tests/readers/zezov/Screen.h"

namespace vantelo::zezov {

using testing::ElementsAre;
using testing::IsEmpty;
namespace cards = sandbox::cards;

inline double seconds(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// A screen attached to the facade, and a reader in the jack. Only sound passes between the two.
class ZezovBench : public testing::Test {
protected:
    // The jack and the hooks must be in place before startAudio. The pause lets the start finish,
    // and its lines are then dropped so that a test begins with an empty screen.
    ZezovBench() {
        devices().audioJack = &jack;
        devices().appState = &appState;
        reader.onHeard = [this](const sandbox::HostFrame& frame) {
            frames.push_back(frame);
            heard << describe(frame.bytes);
        };
        reader.setPresent(true);
        facade().setDelegate(&screen);
        facade().startAudio();
        pass(500ms);
        screen.lines.clear();
    }
    // The controller is shared and outlives the test, so it is released while the screen and the
    // jack still exist.
    ~ZezovBench() override { facade().releaseDezErezoController(); }

    static DezErezoController& facade() { return DezErezoController::sharedController(); }
    static EmvDeviceController& core() { return EmvDeviceController::sharedController(); }

    static void pass(Duration duration) {
        // The condition is never met, so the full duration passes.
        driveUntil([] { return false; }, duration);
    }
    // The screen's next line, or an empty one if none comes.
    QString next(Duration timeout = 15s) {
        return driveUntil([this] { return !screen.lines.isEmpty(); }, timeout) ? screen.lines.takeFirst() : "";
    }
    // The lines of the next seconds.
    QStringList rest(Duration duration = 4s) {
        pass(duration);
        // Includes earlier lines that nobody took.
        return std::exchange(screen.lines, {});
    }

    void identify() {
        facade().getKsn();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(next(), "ksn");
        forgetFrames();
    }
    void awaitCard() {
        facade().checkCard();
        ASSERT_EQ(next(), "waiting");
    }
    void insertChip() {
        awaitCard();
        reader.insert(cards::debitChip);
        ASSERT_EQ(next(), "card 1");
        forgetFrames();
    }
    void forgetFrames() {
        frames.clear();
        heard.clear();
    }

    AppState appState;
    sandbox::SandboxAudioJack jack;
    // Declared after the jack it refers to, so it is destroyed first.
    sandbox::ZezovReader reader{jack};
    Screen screen;
    std::vector<sandbox::HostFrame> frames;
    // The same frames: "init", "8238 <data>", "again 8238 <data>", "block 1/2", or "ack <status> 1/2".
    QStringList heard;

private:
    static QString describe(ByteView bytes) {
        const auto frame = sandbox::ZezovChannelFrame::fromHost(bytes);
        // Expects at least one byte.
        if (!frame) return bytes[0] == kInitCommand ? "init" : "damaged";
        const QString block = QString("%1/%2").arg(frame->block).arg(frame->lastBlock);
        if (frame->payload.empty()) return QString("ack %1 ").arg(frame->header) + block;
        const QString again = frame->header & sandbox::ZezovChannelFrame::kResend ? "again " : "";
        // A block holds just a part of the command, so only its position is shown.
        if (frame->lastBlock > 0) return again + "block " + block;
        const QString api = hexText(frame->payload);
        // Two bytes of command id are kept, the next three and the last one are left out. The
        // payload therefore needs at least six bytes; with exactly six, only the id remains.
        return (again + api.left(4) + ' ' + api.mid(10).chopped(2)).trimmed();
    }
};

}  // namespace vantelo::zezov
