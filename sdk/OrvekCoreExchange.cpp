#include <utility>

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/ReaderFrame.h"
#include "sdk/OrvekCore.h"

namespace vantelo::sdk {
namespace {

// For the paced writes of the longest command, the card's slowest signature and the reply.
constexpr Duration kExchangeTimeout = 10s;

}  // namespace

void OrvekCore::offerExchange() {
    businesslib::host().exchangeWithReader = [self = Weak<OrvekCore>(this)](ByteView frame) {
        return self ? self->exchange(frame) : std::nullopt;
    };
}

// The frame is never written again: a card counts each command.
std::optional<Bytes> OrvekCore::exchange(ByteView frame) {
    const bool isByAudio = communicationMode_ == CommunicationMode::Audio && audio;
    if (!(isByAudio || isBTConnected_) || exchange_) return std::nullopt;
    const Weak<OrvekCore> self = this;
    exchange_ = Exchange();
    // Nor is a frame before it, into the card's dialogue.
    requestTimer_.stop();
    if (isByAudio)
        audio->send(frame);
    else
        bt_.writeValue(frame);
    runUntil([&] { return !self || exchange_->isOver; }, kExchangeTimeout);
    return self ? std::exchange(exchange_, std::nullopt)->reply : std::nullopt;
}

bool OrvekCore::takeExchangeReply(const Bytes& frame) {
    if (businesslib::businesslib_recvfrom_mpos(frame).command != businesslib::Command::IcCommunication) return false;
    if (exchange_ && !exchange_->isOver) exchange_ = Exchange{true, frame};
    return true;
}

}  // namespace vantelo::sdk
