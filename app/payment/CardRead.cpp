/*
 * Runs the part of a card read that the reader families share: making the dialogue for a serial,
 * and the passage from waiting to a card, a retry or the way back. A family asks its reader
 * something and calls awaitAnswer(); then take() ends the read with a card, while giveUp() cancels
 * and goes on through onCancelOver() to afterCancel(). One timer, answerTime_, serves the
 * deadlines and pauses in turn.
 */
#include "app/payment/CardRead.h"

#include "app/payment/AldunCardRead.h"
#include "app/payment/LibraryCardRead.h"
#include "app/payment/ZezovCardRead.h"

namespace vantelo {

std::unique_ptr<CardRead> CardRead::make(ui::Screen& screen, Request request) {
    const ReaderFamily* family = ReaderFamily::of(request.posSn);
    if (!family) return nullptr;
    if (family->driver == ReaderFamily::Library) return std::make_unique<LibraryCardRead>(screen, std::move(request));
    if (family->driver == ReaderFamily::Zezov) return std::make_unique<ZezovCardRead>(screen, std::move(request));
    return std::make_unique<AldunCardRead>(screen, std::move(request));
}

void CardRead::start() {
    isCardTaken_ = false;
    isLeadingBack_ = false;
    attach();
}

void CardRead::stop() {
    stopAwaiting();
    isCancelling_ = false;
    isLeadingBack_ = false;
    hideReading();
    detach();
    renew();
}

void CardRead::showFailure(Duration duration, const QString& text) {
    isFailureShown_ = true;
    hideReading();
    ui::ProgressView::flash(text, duration);
}

void CardRead::take(CardData card) {
    // A second card within one start() is dropped here, so onCard runs once; stop() leaves the
    // flag set, and start() clears it.
    if (std::exchange(isCardTaken_, true)) return;
    stopAwaiting();
    isCancelling_ = false;
    hideReading();
    card.family = ReaderFamily::of(request_.posSn);
    request_.onCard(std::move(card));
}

void CardRead::awaitAnswer(Duration wait) {
    isAwaiting_ = true;
    isCancelling_ = false;
    isFailureShown_ = false;
    answerTime_ = RunLoop::main().after(*this, wait, [this] {
        if (!isCardTaken_) giveUp(isFailureShown_ ? QString() : kReadFailed);
    });
}

void CardRead::stopAwaiting() {
    isAwaiting_ = false;
    answerTime_.cancel();
}

void CardRead::giveUp(const QString& text) {
    if (isCardTaken_ || isCancelling_ || isLeadingBack_) return;
    if (!text.isNull()) showFailure(cancelling_.failureTime, text);
    isAwaiting_ = false;
    isCancelling_ = true;
    givenUpAt_ = Clock::elapsed();
    // Armed before the cancel goes, which may fail at once.
    answerTime_ = RunLoop::main().after(*this, cancelling_.patience, [this] { onCancelOver(); });
    cancel();
}

void CardRead::onCancelOver() {
    if (!std::exchange(isCancelling_, false)) return;
    // What is left of the text's time: with a failure time of 2 s, a cancel answered after 0.5 s
    // leaves 1.5 s, and one answered after 3 s leaves zero, not a negative wait.
    const Duration shown = std::max(givenUpAt_ + cancelling_.failureTime - Clock::elapsed(), Duration{});
    answerTime_ = RunLoop::main().after(*this, shown, [this] {
        if (!isCardTaken_) afterCancel();
    });
}

void CardRead::failThen(Work next, const QString& text) {
    stopAwaiting();
    // With the flag down, a late answer to an earlier cancel is ignored by onCancelOver() and
    // cannot replace the step planned here.
    isCancelling_ = false;
    const Duration shown = text.isNull() ? Duration{} : cancelling_.failureTime;
    if (!text.isNull()) showFailure(shown, text);
    answerTime_ = RunLoop::main().after(*this, shown, [this, next = std::move(next)] {
        if (!isCardTaken_) next();
    });
}

void CardRead::leadBack(const QString& text) {
    if (isCardTaken_ || std::exchange(isLeadingBack_, true)) return;
    failThen([this] { request_.onCancelled(); }, text);
}

}  // namespace vantelo
