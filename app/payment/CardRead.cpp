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
    attach();
}

void CardRead::stop() {
    stopAwaiting();
    hideReading();
    detach();
    renew();
}

void CardRead::showFailure(Duration duration, const QString& text) {
    hideReading();
    ui::ProgressView::flash(text, duration);
}

void CardRead::take(CardData card) {
    if (std::exchange(isCardTaken_, true)) return;
    stopAwaiting();
    hideReading();
    card.family = ReaderFamily::of(request_.posSn);
    request_.onCard(std::move(card));
}

void CardRead::awaitAnswer(Duration wait) {
    answerTime_ = RunLoop::main().after(*this, wait, [this] {
        if (!isCardTaken_) giveUp();
    });
}

}  // namespace vantelo
