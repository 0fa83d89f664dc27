/*
 * Answers each command with an acknowledgement first and then passes it to the subclass, whose
 * messages queue in outbox_. The front message is repeated by ackWait_ until the phone accepts it
 * or the repeats run out. Acknowledgements skip the queue and are never repeated. lastCommand_ is
 * what tells a resent command from a new one.
 */
#include "sandbox/readers/zezov/ZezovLegacyLink.h"

namespace vantelo::sandbox {
namespace {

constexpr std::uint8_t kStartUp = 0x50;
constexpr std::uint8_t kResend = 0x01;
constexpr std::uint8_t kAck = ZezovCommandFrame::kAcknowledgement;
constexpr Duration kAckWait = 800ms;

}  // namespace

ZezovLegacyLink::ZezovLegacyLink(SandboxAudioJack& jack) : ZezovAudioReader(jack, ZezovVoice::kOldFirmwareRate) {}

void ZezovLegacyLink::onUnplugged() {
    fallSilent();
    onRestart();
}

void ZezovLegacyLink::onHostFrame(const HostFrame& heard) {
    if (onHeard) onHeard(heard);
    const auto frame = ZezovCommandFrame::fromHost(heard.bytes);
    if (!frame) {
        // A damaged acknowledgement gets no reply; the timer repeats the message it was meant for.
        if (!heard.bytes.empty() && heard.bytes[0] != kAck) acknowledge(heard.bytes[0], kChecksumError);
    } else if (frame->id != kAck) {
        onHostCommand(*frame);
    } else if (!outbox_.empty() && frame->data == Bytes{outbox_.front().frame.id, kAccepted}) {
        // The phone has heard an answer, so the same command from now on is a new one, even with
        // the resend bit set.
        lastCommand_.reset();
        sayNext();
    }
}

void ZezovLegacyLink::onHostCommand(const ZezovCommandFrame& command) {
    if (command.sequence & kResend && lastCommand_ && lastCommand_->id == command.id &&
        lastCommand_->data == command.data)
        return acknowledge(command.id, kAccepted);
    fallSilent();
    // Not knowing the start-up command is what gives this firmware away.
    if (command.id == kStartUp) {
        onRestart();
        return acknowledge(kStartUp, kNotAvailable);
    }
    // The refusal is used up here even when nextAckStatus then overrides it.
    const bool refuses = Faults::take(faults.refuse) || !(isScripted || knows(command.id));
    const std::uint8_t status = std::exchange(nextAckStatus, {}).value_or(refuses ? kNotAvailable : kAccepted);
    acknowledge(command.id, status);
    // A refused command is not remembered, so sending it again gives it a fresh try.
    if (status != kAccepted && status != kBatteryLow) return;
    lastCommand_ = command;
    if (!isScripted) onCommand(command.id, command.data);
}

void ZezovLegacyLink::acknowledge(std::uint8_t command, std::uint8_t status) {
    sayOnce(kAck, {command, status});
}

void ZezovLegacyLink::say(std::uint8_t id, Bytes data, std::uint8_t status) {
    enqueue({{id, status, std::move(data)}});
}

void ZezovLegacyLink::sayInPieces(std::uint8_t id, ByteView data) {
    const auto [spoiled, fault] = std::exchange(pieceFault_, {});
    // 150 bytes in pieces of 64 make three: 64, 64 and 22. Empty data still makes one piece, so
    // that the phone gets an answer.
    const int count = std::max<std::size_t>((data.size() + pieceSize - 1) / pieceSize, 1);
    for (int number = 1; number <= count; ++number) {
        const ByteView piece = data.first(std::min(pieceSize, data.size()));
        data = data.subspan(piece.size());
        enqueue({{id, 0, concat(count, number, piece)}, number == spoiled ? fault : nullptr});
    }
}

void ZezovLegacyLink::enqueue(Message message) {
    outbox_.push_back(std::move(message));
    if (outbox_.size() == 1) sayFirst(repeats);
}

void ZezovLegacyLink::sayFirst(int repeatsLeft) {
    Message& message = outbox_.front();
    // The fault is taken off the message, so its repeats go out without it.
    if (const auto fault = std::exchange(message.fault, nullptr)) ++(faults.*fault);
    const Bytes frame = message.frame.toHost();
    // Set after encoding, so only the repeats carry the bit: status 00 goes out first as 00 and
    // then as 01.
    message.frame.sequence |= kResend;
    // The wait must not start before the sound has ended. At 1000 bits a second, 10 bytes would
    // play for 80 ms.
    const Duration playingTime = 1000ms * 8 * std::ssize(frame) / voice.bitRate;
    ackWait_ = RunLoop::named("sandbox").after(*this, faults.delay + playingTime + kAckWait,
                                               [=, this] { repeatsLeft > 0 ? sayFirst(repeatsLeft - 1) : sayNext(); });
    answer(frame);
}

void ZezovLegacyLink::sayNext() {
    // Left running, the old timer would repeat or drop the message that comes next.
    ackWait_.cancel();
    outbox_.pop_front();
    if (!outbox_.empty()) sayFirst(repeats);
}

void ZezovLegacyLink::fallSilent() {
    outbox_.clear();
    ackWait_.cancel();
    lastCommand_.reset();
}

}  // namespace vantelo::sandbox
