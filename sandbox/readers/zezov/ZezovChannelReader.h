#pragma once

#include <deque>

#include "sandbox/readers/zezov/ZezovAudioReader.h"
#include "sandbox/readers/zezov/ZezovFrames.h"

namespace vantelo::sandbox {

// The link layer of a new-firmware ZEZOV reader: messages in API frames, cut into blocks, acknowledged and repeated.
class ZezovChannelReader : public ZezovAudioReader {
public:
    static constexpr std::uint8_t kBusy = 11;
    static constexpr std::uint8_t kBadValue = 12;
    static constexpr std::uint8_t kNotSupported = 13;

    explicit ZezovChannelReader(SandboxAudioJack& jack) : ZezovAudioReader(jack, ZezovVoice::kNewFirmwareRate) {}

    // Sends a message after those that are waiting. One that awaits an acknowledgement is repeated until it comes.
    void send(std::uint16_t id, ByteView data = {}, bool awaitsAck = false, std::uint8_t status = 0);
    void onUnplugged() override;

    // The longest piece of an API frame that goes into one block.
    std::size_t sendBlockSize = 200;
    // The top two bits of every status byte: 0x40 for a low battery, 0x80 for a critical one.
    std::uint8_t batteryBits = 0;

    // Faults beyond the common ones. faults.refuse answers a command with this status in place of carrying it out.
    std::uint8_t refusalStatus = kBusy;
    // That many of the phone's next frames count as damaged.
    int nack = 0;
    // This block of a command is asked for again, once.
    std::optional<int> missesBlock;

    // For scripts: every frame heard, and each frame about to go through the fault switches.
    std::function<void(const HostFrame&)> onHeard;
    std::function<void(const ZezovChannelFrame&)> onSending;

protected:
    virtual void onStartUp() = 0;
    // Once for each command, however often the phone sends it.
    virtual void onCommand(std::uint16_t id, ByteView data) = 0;

private:
    struct Message {
        Bytes frame;
        std::optional<std::uint16_t> awaitedAck;
        int block = 0;
        int repeats = 0;
    };

    void onHostFrame(const HostFrame& frame) override;
    void onChannelStatus(const ZezovChannelFrame& frame);
    void onBlock(const ZezovChannelFrame& frame);
    void onApiFrame(const Bytes& frame, bool isResend);
    void forgetMessages();

    int lastBlockOf(const Message& message) const { return (message.frame.size() - 1) / sendBlockSize; }
    void sendBlock();
    void nextMessage();
    void transmit(const ZezovChannelFrame& frame);

    std::deque<Message> outbox_;
    Timer timer_;
    std::optional<ZezovChannelFrame> lastSent_;
    std::vector<Bytes> commandBlocks_;
    // The last command and its first answer, for as long as the phone may send that command again.
    Bytes lastCommand_;
    std::optional<Message> firstAnswer_;
};

}  // namespace vantelo::sandbox
