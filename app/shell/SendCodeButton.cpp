/*
 * Counts down by a chain of one-second timers, each of which shows the next lower number and sets
 * its successor. Reaching zero ends in the same method as a stop from outside, so title, enabled
 * state and callback go together either way.
 */
#include "app/shell/SendCodeButton.h"

namespace vantelo {
namespace {

constexpr int kTouchHeight = 44;

}  // namespace

// The base is initialised before titles_, so titles.first is read before the move empties it.
SendCodeButton::SendCodeButton(Titles titles, Work onTap)
    : Button(titles.first, std::move(onTap), Style::Outlined), titles_(std::move(titles)) {
    sized(ui::kCaption, kTouchHeight);
}

void SendCodeButton::startCountdown() {
    showSecondsLeft(60);
}

void SendCodeButton::stopCountdown() {
    // Cancelled first, so that a stop midway leaves no tick that would disable the button again.
    tick_.cancel();
    setText(titles_.again);
    setEnabled(true);
    if (onCountdownEnd) onCountdownEnd();
}

void SendCodeButton::showSecondsLeft(int seconds) {
    if (seconds == 0) return stopCountdown();
    setText(titles_.waiting.arg(seconds));
    setEnabled(false);
    tick_ = RunLoop::main().after(*this, 1s, [=, this] { showSecondsLeft(seconds - 1); });
}

}  // namespace vantelo
