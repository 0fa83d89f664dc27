#include "app/records/TevoStatusViewController.h"

#include "app/payment/CardRoad.h"
#include "app/payment/PaymentNotices.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// Shorter than the request's own time-out, so a late result may still come.
constexpr Duration kPatience = 119s;
constexpr Duration kPauseBeforeVerdict = 1s;

struct StepLook {
    const char* image;
    const char* currentImage;
    const char* caption;
};

constexpr StepLook kSteps[] = {
    {"First", "First_s", "连接设备"},
    {"Seconrd", "Seconrd_s", "上传交易"},
    {"Thired", "Thired_s", "交易结果"},
};

}  // namespace

void TevoStatusViewController::viewDidLoad() {
    addleftAndTitle("交易状态");
    setBackground(kWhite);
    steps_ = column({}, scaled(6));
    setContent(steps_);
    showStep(Connecting);

    NotificationCenter::observe(*this, notices::kTransactionStart, [this] { startTranscaion(); });
    NotificationCenter::observe(*this, notices::kTransactionResults, [this](const auto& record) {
        NotificationCenter::stopObserving(*this, notices::kTransactionResults);
        record ? resultTransaction(*record) : reportUnknownOutcome();
    });
}

void TevoStatusViewController::showStep(Step step) {
    step_ = step;
    steps_->clear();
    steps_->add(stretch());
    for (const Step each : {Connecting, Uploading, Answered}) {
        const StepLook& look = kSteps[each];
        const bool isCurrent = each == step;
        steps_->add(centred(icon(isCurrent ? look.currentImage : look.image, scaled(68))));
        steps_->add(label(look.caption, kBody, isCurrent ? kGreen : kSecondary)->centred());
        if (each == Answered) break;
        auto* line = new ImageView("Line", {scaled(15), scaled(40)});
        if (isCurrent) line->startAnimating({"Line", "Line_s"}, 1s);
        steps_->add(centred(line));
    }
    steps_->add(stretch());
}

void TevoStatusViewController::startTranscaion() {
    showStep(Uploading);
    deadline_ = Clock::elapsed() + kPatience;
    after(kPatience, [this] { reportUnknownOutcome(); });
}

void TevoStatusViewController::resultTransaction(const OrdersVODetail2& record) {
    deadline_.reset();
    const bool isApproved = isSuccess(record.code);
    answerCard(isApproved);
    showStep(Answered);
    const Verdict verdict{isApproved, isApproved ? "" : record.msg.isNull() ? "交易失败" : record.msg};
    after(kPauseBeforeVerdict, [=] { NotificationCenter::post(notices::kTransactionSuccess, verdict); });
}

void TevoStatusViewController::reportUnknownOutcome() {
    if (std::exchange(deadline_, std::nullopt)) Alert::show(unknownOutcome(), *this, [this](int) { popToHome(); });
}

void TevoStatusViewController::answerCard(bool isApproved) {
    if (std::exchange(awaitsIssuerAnswer, false)) answerChipCard(isApproved);
}

void TevoStatusViewController::backItemButton() {
    // The request has not left yet, and now never will.
    if (step_ == Connecting) answerCard(false);
    // Nobody follows the payment from here on, so the reminder outlives the screen. It leads nowhere, since another
    // payment may be under way by then.
    static const auto* application = new Owner;
    if (deadline_)
        RunLoop::main().after(*application, *deadline_ - Clock::elapsed(), [] { Alert::show(unknownOutcome()); });
    popToHome();
}

}  // namespace vantelo
