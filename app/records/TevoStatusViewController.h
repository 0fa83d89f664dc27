#pragma once

#include "app/payment/PaymentNotices.h"
#include "app/shell/ViewController.h"

namespace vantelo {

// Shows a card payment on its way to the app server, answers the chip card, and gives the amount screen the verdict.
class TevoStatusViewController : public ViewController {
public:
    // A chip card in a library reader.
    bool awaitsIssuerAnswer = false;

private:
    enum Step { Connecting, Uploading, Answered };

    void viewDidLoad() override;
    void backItemButton() override;

    void showStep(Step step);
    void startTranscaion();
    void resultTransaction(const OrdersVODetail2& record);
    void postVerdict();
    void reportUnknownOutcome();
    void answerCard(bool isApproved);

    Step step_ = Connecting;
    // When the merchant is to be sent to the bills; nothing once that is done or needless.
    std::optional<Duration> deadline_;
    // Known from the result on, until it is posted.
    std::optional<Verdict> verdict_;
    ui::Box* steps_ = nullptr;
};

}  // namespace vantelo
