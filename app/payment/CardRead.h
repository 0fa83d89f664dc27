#pragma once

#include "app/payment/CardData.h"
#include "platform/ui/Screen.h"

namespace vantelo {

// The dialogue in which a reader takes a card for a screen, with its progress views, failure texts and retries.
// It takes one card for each start(). When the reader is lost it may pop the screen.
class CardRead : public virtual Owner {
public:
    // For a certification only the card number is sure to be read.
    enum class Purpose { Payment, Inquiry, Certification };

    struct Request {
        QString posSn;
        Purpose purpose = Purpose::Payment;
        // Of a payment.
        Amount amount;
        std::function<void(CardData)> onCard;
        // The trade has been called off on a library reader, and the merchant has been told why.
        Work onCancelled;
    };

    // Null for a serial of no family.
    static std::unique_ptr<CardRead> make(ui::Screen& screen, Request request);

    // As the screen comes into view.
    void start();
    // As it leaves the view. Delayed steps are dropped, and later replies not heard.
    void stop();
    // For the back button: ends the reader's wait, where its family has a way to.
    virtual void abandon() {}

protected:
    CardRead(ui::Screen& screen, Request request) : screen_(screen), request_(std::move(request)) {}

    virtual void attach() = 0;
    virtual void detach() {}

    bool isPayment() const { return request_.purpose == Purpose::Payment; }
    bool wantsNumberOnly() const { return request_.purpose == Purpose::Certification; }
    bool isCardTaken() const { return isCardTaken_; }

    void showReading(const QString& text = "正在读卡....") { hub_ = screen_.showProgress(text); }
    void hideReading() { hub_.reset(); }
    bool isShowingReading() const { return hub_ != nullptr; }
    // A text in the place of the progress view.
    void showFailure(Duration duration, const QString& text = "读卡失败，请重试");
    void take(CardData card);

    // Gives the reader this long to answer what it has just been asked, from now. A read that stays unanswered so
    // long, because its answer was lost on the way, is given up: readers do not ask again, so the merchant would
    // otherwise wait for good. The time is each family's own, beyond the reader's own wait for the cardholder.
    void awaitAnswer(Duration wait);
    void stopAwaiting() { answerTime_.cancel(); }
    // Ends a read that went unanswered: the family's own failure text, and a cancel to the reader.
    virtual void giveUp() = 0;

    ui::Screen& screen_;
    const Request request_;

private:
    std::shared_ptr<ui::ProgressView> hub_;
    bool isCardTaken_ = false;
    Timer answerTime_;
};

}  // namespace vantelo
