/*
 * Sorts what the phone sends into start-up, damaged frames, statuses, blocks and whole API frames,
 * and hands each new command to onCommand. Answers enter outbox_ through send, and only its front
 * message is being sent. The phone's statuses and acknowledgements move the queue on, or timer_
 * does when they fail to come. That timer runs only while outbox_ holds a message, because
 * sendBlock and nextMessage need a front.
 */
#include "sandbox/readers/zezov/ZezovChannelReader.h"

#include "platform/core/ByteReader.h"

namespace vantelo::sandbox {
namespace {

constexpr std::uint8_t kStartUp = 0x50;
constexpr std::uint8_t kChannelLead = 0x10;

constexpr std::uint8_t kStatusMask = 0x07;
constexpr std::uint8_t kAck = 0;
constexpr std::uint8_t kCrcError = 1;
constexpr std::uint8_t kBlockMissing = 6;

// Long enough for the phone to object to one message before the next begins.
constexpr Duration kPause = 300ms;
constexpr Duration kAckWait = 3s;
constexpr int kMostRepeats = 3;

// The phone's acknowledgements are the only messages of its own with an odd id.
bool isAcknowledgement(std::uint16_t id) {
    return id % 2 == 1;
}

}  // namespace

void ZezovChannelReader::onUnplugged() {
    forgetMessages();
    lastSent_.reset();
    commandBlocks_.clear();
}

// Leaves lastSent_ and commandBlocks_ alone: a command in blocks gets here just after its last
// block was acknowledged, and the phone may still object to that status or repeat that block.
void ZezovChannelReader::forgetMessages() {
    outbox_.clear();
    timer_.cancel();
    lastCommand_.clear();
    firstAnswer_.reset();
}

// Hearing

void ZezovChannelReader::onHostFrame(const HostFrame& heard) {
    if (onHeard) onHeard(heard);
    if (const auto command = ZezovCommandFrame::fromHost(heard.bytes); command && command->id == kStartUp) {
        forgetMessages();
        return onStartUp();
    }
    if (heard.bytes.empty() || heard.bytes.front() != kChannelLead) return;

    const auto frame = ZezovChannelFrame::fromHost(heard.bytes);
    if (!frame || Faults::take(nack))
        transmit({kCrcError});
    else if (frame->payload.empty())
        onChannelStatus(*frame);
    else if (frame->lastBlock > 0)
        onBlock(*frame);
    else
        onApiFrame(frame->payload, frame->header & ZezovChannelFrame::kResend);
}

void ZezovChannelReader::onChannelStatus(const ZezovChannelFrame& frame) {
    const std::uint8_t status = frame.header & kStatusMask;
    // Any other status brings back whatever went out last, block or status, without touching the
    // timer or the count of repeats.
    if (status != kAck && status != kBlockMissing) {
        if (lastSent_) transmit(*lastSent_);
        return;
    }
    if (outbox_.empty() || frame.lastBlock != lastBlockOf(outbox_.front())) return;

    Message& message = outbox_.front();
    if (status == kBlockMissing && frame.block <= frame.lastBlock) {
        message.block = frame.block;
        sendBlock();
    } else if (frame.block == message.block && message.block < frame.lastBlock) {
        ++message.block;
        message.repeats = 0;
        sendBlock();
    } else if (frame.block == message.block && !message.awaitedAck) {
        // A message with an awaitedAck stays in front even now, until onApiFrame hears its
        // acknowledgement.
        nextMessage();
    }
}

void ZezovChannelReader::onBlock(const ZezovChannelFrame& frame) {
    if (frame.block == 0) commandBlocks_.clear();
    const int expected = commandBlocks_.size();
    // If only block 0 is stored and block 2 arrives, expected is 1, so block 1 is asked for.
    if (frame.block > expected || (missesBlock == frame.block && std::exchange(missesBlock, {})))
        return transmit({kBlockMissing, frame.lastBlock, std::min(expected, frame.block)});

    transmit({kAck, frame.lastBlock, frame.block});
    // A block already stored is acknowledged again but not added. As the blocks stay after the
    // last one, repeating that one cannot run the command twice.
    if (frame.block < expected) return;
    commandBlocks_.push_back(frame.payload);
    if (frame.block < frame.lastBlock) return;
    Bytes whole;
    for (const Bytes& block : commandBlocks_) append(whole, block);
    onApiFrame(whole, false);
}

void ZezovChannelReader::onApiFrame(const Bytes& frame, bool isResend) {
    ByteReader in(frame);
    const std::uint16_t id = in.u16();
    in.skip(1);
    const ByteView data = in.take(in.u16());
    if (!in.ok() || in.remaining() != 1 || zezovCrc8(frame) != 0) return transmit({kCrcError});

    if (isAcknowledgement(id)) {
        lastCommand_.clear();
        if (!outbox_.empty() && outbox_.front().awaitedAck == id) nextMessage();
    } else if (isResend && frame == lastCommand_ && firstAnswer_) {
        // The copy was made before its first block went out, so it starts again at block 0. A
        // message still in the queue is repeated from its current block.
        if (outbox_.empty()) outbox_.push_back(*firstAnswer_);
        sendBlock();
    } else {
        // This also empties firstAnswer_, so that the next send keeps the answer to this command.
        forgetMessages();
        lastCommand_ = frame;
        if (Faults::take(faults.refuse))
            send((id & 0x7FFF) + 1, {}, false, refusalStatus);
        else
            onCommand(id, data);
    }
}

// Speaking

void ZezovChannelReader::send(std::uint16_t id, ByteView data, bool awaitsAck, std::uint8_t status) {
    Message message{
        withZezovCrc8(concat(bigEndian(id, 2), bigEndian(status | batteryBits, 1), bigEndian(data.size(), 2), data))};
    // Message 0x0102 awaits 0x8103. The id must be even, or the sum would be even too and
    // onApiFrame would take the acknowledgement for a command.
    if (awaitsAck) message.awaitedAck = (id | 0x8000) + 1;
    if (!firstAnswer_) firstAnswer_ = message;
    outbox_.push_back(std::move(message));
    if (outbox_.size() == 1) sendBlock();
}

void ZezovChannelReader::sendBlock() {
    const Message& message = outbox_.front();
    // With 200 bytes to a block, a frame of 450 has last block 449 / 200 = 2 and goes out as 200,
    // 200 and 50.
    const int lastBlock = lastBlockOf(message);
    const ByteView rest = ByteView(message.frame).subspan(message.block * sendBlockSize);
    const bool expectsAnswer = message.awaitedAck || lastBlock > 0;
    // A single block that awaits nothing makes way after kPause. Otherwise a block goes out once
    // and up to three times more, then the whole message is given up.
    timer_ = RunLoop::named("sandbox").after(*this, faults.delay + (expectsAnswer ? kAckWait : kPause), [=, this] {
        if (expectsAnswer && outbox_.front().repeats++ < kMostRepeats)
            sendBlock();
        else
            nextMessage();
    });
    transmit({kAck, lastBlock, message.block, toBytes(rest.first(std::min(sendBlockSize, rest.size())))});
}

void ZezovChannelReader::nextMessage() {
    timer_.cancel();
    outbox_.pop_front();
    // A late objection must not bring back a message that is done with.
    lastSent_.reset();
    if (!outbox_.empty()) sendBlock();
}

void ZezovChannelReader::transmit(const ZezovChannelFrame& frame) {
    const Bytes bytes = frame.toHost();
    if (onSending) onSending(frame);
    lastSent_ = frame;
    answer(bytes);
}

}  // namespace vantelo::sandbox
