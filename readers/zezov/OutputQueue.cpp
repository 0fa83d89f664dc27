#include "readers/zezov/OutputQueue.h"

#include <algorithm>

#include "readers/zezov-transport/GA_GenericAudioController.h"

namespace vantelo::zezov {
namespace {

constexpr Duration kPollInterval = 5ms;
// A sound card that has stopped must not hold the queue for ever.
constexpr Duration kPatience = 500ms;
// The silence by which a reader tells one frame from the next: a whole render cycle.
constexpr Duration kGap = 30ms;

}  // namespace

void OutputQueue::add(OutgoingFrame frame) {
    entries_.push_back({std::move(frame)});
    if (!std::exchange(isBusy_, true)) loop_.post(*this, [this] { sendNext(); });
}

void OutputQueue::whenSent(Work work) {
    entries_.push_back({.work = std::move(work)});
    runWaitingWork();
}

bool OutputQueue::holdsCommand() const {
    return std::ranges::any_of(entries_, [](const Entry& entry) { return entry.frame && entry.frame->isCommand(); });
}

void OutputQueue::dropCommands() {
    drop([](const OutgoingFrame& frame) { return frame.isCommand(); });
}

void OutputQueue::dropResends() {
    drop([](const OutgoingFrame& frame) { return frame.isCommand() && frame.request.isResend; });
}

void OutputQueue::clear() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.frame; });
    drop([](const OutgoingFrame&) { return true; });
}

void OutputQueue::sendNext() {
    isBusy_ = !entries_.empty();
    if (!isBusy_) return;
    OutgoingFrame frame = std::move(*entries_.front().frame);
    entries_.pop_front();
    send_(frame);
    wipe(frame.request.apiCommandData);
    runWaitingWork();
    const Duration playingTime = GA_GenericAudioController::sharedController().getSignalPlayingTime();
    waitForSilence(frame.request.isAudioCommand ? playingTime : Duration(), kPatience);
}

void OutputQueue::waitForSilence(Duration delay, Duration patience) {
    loop_.after(*this, delay, [this, patience] {
        if (patience > Duration() && GA_GenericAudioController::sharedController().isSignalPlaying())
            waitForSilence(kPollInterval, patience - kPollInterval);
        else
            loop_.after(*this, kGap, [this] { sendNext(); });
    });
}

void OutputQueue::drop(bool (*isDropped)(const OutgoingFrame&)) {
    const auto matches = [&](const Entry& entry) { return entry.frame && isDropped(*entry.frame); };
    for (Entry& entry : entries_)
        if (matches(entry)) wipe(entry.frame->request.apiCommandData);
    std::erase_if(entries_, matches);
    runWaitingWork();
}

// Afterwards the queue is empty or begins with a frame.
void OutputQueue::runWaitingWork() {
    while (!entries_.empty() && !entries_.front().frame) {
        const Work work = std::move(entries_.front().work);
        entries_.pop_front();
        work();
    }
}

}  // namespace vantelo::zezov
