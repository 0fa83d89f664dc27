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
        // The read has been called off, and the merchant has been told why: the way back from the screen.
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
    // How a family calls off a read: how long its failure text is shown, and how long the answer to its cancel is
    // waited for.
    struct Cancelling {
        Duration failureTime;
        Duration patience;
    };

    CardRead(ui::Screen& screen, Request request, Cancelling cancelling)
        : screen_(screen), request_(std::move(request)), cancelling_(cancelling) {}

    virtual void attach() = 0;
    virtual void detach() {}

    bool isPayment() const { return request_.purpose == Purpose::Payment; }
    bool wantsNumberOnly() const { return request_.purpose == Purpose::Certification; }
    bool isCardTaken() const { return isCardTaken_; }

    void showReading(const QString& text = "正在读卡....") { hub_ = screen_.showProgress(text); }
    void hideReading() { hub_.reset(); }
    bool isShowingReading() const { return hub_ != nullptr; }
    // A text in the place of the progress view.
    void showFailure(Duration duration, const QString& text = kReadFailed);
    void take(CardData card);

    // Gives the reader this long to answer what it has just been asked, from now. A read that stays unanswered so
    // long, because its answer was lost on the way, is given up: readers do not ask again, so the merchant would
    // otherwise wait for good. The time is each family's own, beyond the reader's own wait for the cardholder.
    void awaitAnswer(Duration wait);
    void stopAwaiting();
    // An answer of the reader's is awaited.
    bool isAwaiting() const { return isAwaiting_; }
    // Ends a read that failed or went unanswered: the text (none for a null one), and the family's cancel. What
    // follows the cancel comes once it is over, or once its patience has run out, since its answer can be lost too;
    // and never before the text has been shown its time. So from start() until a card is taken, either an answer or
    // a cancel is awaited, against a deadline, and the screen is never left without a read or a way on.
    void giveUp(const QString& text = kReadFailed);
    // The cancel has been answered, or has failed.
    void onCancelOver();
    // Shows the failure its time, and only then goes on, so that what follows neither cuts the text short nor asks the
    // reader for a card while the text still covers the screen. A null text is a failure told already: what follows
    // comes at once. Nothing is awaited of the reader meanwhile.
    void failThen(Work next, const QString& text = kReadFailed);
    // Ends a read that cannot go on, as when the reader's link is gone: the text is shown its time, then the screen's
    // way back, where the next screen leads to a reader that can read. Nothing more is awaited of the reader.
    void leadBack(const QString& text = kReadFailed);
    bool isLeadingBack() const { return isLeadingBack_; }
    bool isCancelling() const { return isCancelling_; }

    // The family's cancel of whatever the reader is doing.
    virtual void cancel() = 0;
    // What follows a cancel: a new read, or the way back.
    virtual void afterCancel() = 0;

    inline static const QString kReadFailed = "读卡失败，请重试";

    ui::Screen& screen_;
    const Request request_;

private:
    const Cancelling cancelling_;
    std::shared_ptr<ui::ProgressView> hub_;
    bool isCardTaken_ = false;
    // Since the last question: the reader's failure has been shown, and a give-up for want of an answer says nothing.
    bool isFailureShown_ = false;
    bool isAwaiting_ = false;
    bool isCancelling_ = false;
    bool isLeadingBack_ = false;
    Duration givenUpAt_{};
    // The deadline for the reader's answer, or for the cancel's, or the pause before what follows the cancel or a
    // failure.
    Timer answerTime_;
};

}  // namespace vantelo
