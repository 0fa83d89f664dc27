#pragma once

#include <deque>

#include "sandbox/readers/zezov/ZezovAudioReader.h"
#include "sandbox/readers/zezov/ZezovFrames.h"

namespace vantelo::sandbox {

// The link layer of ZEZOV's old firmware. It acknowledges each command, carries out a resent one only once, and says
// its own messages one at a time, each until the phone has acknowledged it. A new command ends what it had to say.
class ZezovLegacyLink : public ZezovAudioReader {
public:
    static constexpr std::uint8_t kAccepted = 0x00, kChecksumError = 0xF0, kNotAvailable = 0xF1, kBatteryLow = 0xF5,
                                  kBatteryEmpty = 0xF6;

    explicit ZezovLegacyLink(SandboxAudioJack& jack);

    void onUnplugged() override;

    // A test may also use these two to say what the firmware never would.
    void say(std::uint8_t id, Bytes data = {}, std::uint8_t status = 0);
    void sayInPieces(std::uint8_t id, ByteView data);

    // Of the next message in pieces, the piece with this number meets the fault, such as &Faults::lose.
    void spoilPiece(int number, int Faults::*fault) { pieceFault_ = {number, fault}; }

    // Called with every frame that it hears.
    std::function<void(const HostFrame&)> onHeard;
    std::size_t pieceSize = 64;
    // How often it repeats a frame that is not acknowledged before it goes on with the next.
    int repeats = 3;
    // The status of its next acknowledgement. Only kAccepted and kBatteryLow let the command be carried out.
    std::optional<std::uint8_t> nextAckStatus;
    // It acknowledges commands and leaves the answers to a test.
    bool isScripted = false;

protected:
    // The start-up command, or the loss of power.
    virtual void onRestart() = 0;
    virtual bool knows(std::uint8_t command) const = 0;
    virtual void onCommand(std::uint8_t command, ByteView data) = 0;

    // For the messages that the phone does not acknowledge.
    void sayOnce(std::uint8_t id, Bytes data) { answer(ZezovCommandFrame{id, 0, std::move(data)}.toHost()); }

private:
    struct Message {
        ZezovCommandFrame frame;
        int Faults::*fault = nullptr;
    };

    void onHostFrame(const HostFrame& heard) override;
    void onHostCommand(const ZezovCommandFrame& command);
    void acknowledge(std::uint8_t command, std::uint8_t status);
    void enqueue(Message message);
    void sayFirst(int repeatsLeft);
    void sayNext();
    void fallSilent();

    std::deque<Message> outbox_;
    Timer ackWait_;
    // Until the phone shows that it knows of the command's arrival.
    std::optional<ZezovCommandFrame> lastCommand_;
    std::pair<int, int Faults::*> pieceFault_{};
};

}  // namespace vantelo::sandbox
