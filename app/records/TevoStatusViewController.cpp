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

// The column of steps, in points of the 320-point design. Its first step stands where a view that starts under the
// status and navigation bars would put it, 64 points from its top.
constexpr int kFirstStepTop = 84;
constexpr int kBarsAbove = 64;
constexpr int kStepSize = 88;
constexpr QSize kLineSize(15, 40);
constexpr int kStepGap = 15;
// The 480-point display has its own column, smaller and placed by its steps' tops from the first one's.
constexpr int kSmallStepSize = 70;
constexpr int kSmallLineTop = 80;
constexpr int kSmallStepPitch = 140;
// The step's picture within its square, which also holds the caption.
constexpr double kPictureShare = 0.7;

struct ColumnLook {
    int top;
    int step;
    QSize line;
    // From a step down to its line, and from a line down to its step.
    int lineGap;
    int stepGap;
};

ColumnLook columnLook() {
    if (isScreen(kScreen320x480))
        return {kFirstStepTop, kSmallStepSize, kLineSize, kSmallLineTop - kSmallStepSize,
                kSmallStepPitch - kSmallLineTop - kLineSize.height()};
    return {scaled(kFirstStepTop), scaled(kStepSize), QSize(scaled(kLineSize.width()), scaled(kLineSize.height())),
            kStepGap, kStepGap};
}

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
    steps_ = column({}, 0);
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
    const ColumnLook sizes = columnLook();
    steps_->add(space(sizes.top - kBarsAbove));
    for (const Step each : {Connecting, Uploading, Answered}) {
        const StepLook& look = kSteps[each];
        const bool isCurrent = each == step;
        Box* square =
            column({centred(icon(isCurrent ? look.currentImage : look.image, qRound(sizes.step * kPictureShare))),
                    label(look.caption, kCaption, isCurrent ? kGreen : kSecondary)->centred()},
                   0);
        square->setFixedSize(sizes.step, sizes.step);
        steps_->add(centred(square));
        if (each == Answered) break;
        auto* line = new ImageView("Line", sizes.line);
        if (isCurrent) line->startAnimating({"Line", "Line_s"}, 1s);
        steps_->add(space(sizes.lineGap))->add(centred(line))->add(space(sizes.stepGap));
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
    verdict_ = Verdict{isApproved, isApproved ? "" : record.msg.isNull() ? "交易失败" : record.msg};
    after(kPauseBeforeVerdict, [this] { postVerdict(); });
}

void TevoStatusViewController::postVerdict() {
    if (const auto verdict = std::exchange(verdict_, std::nullopt))
        NotificationCenter::post(notices::kTransactionSuccess, *verdict);
}

void TevoStatusViewController::reportUnknownOutcome() {
    if (std::exchange(deadline_, std::nullopt)) Alert::show(unknownOutcome(), *this, [this](int) { popToHome(); });
}

void TevoStatusViewController::answerCard(bool isApproved) {
    if (std::exchange(awaitsIssuerAnswer, false)) answerChipCard(isApproved);
}

// No way out of a payment leaves its outcome unsaid, since the merchant would take the same sale again.
void TevoStatusViewController::backItemButton() {
    switch (step_) {
        case Connecting:
            // The request has not left yet, and now never will.
            answerCard(false);
            return popToHome();
        case Uploading:
            // The card may be charged by now. Nobody follows the payment from here on, so the merchant is told at once
            // that it is for the bills to say, and the reminder at the deadline has nothing left to add.
            NotificationCenter::stopObserving(*this, notices::kTransactionResults);
            if (deadline_) return reportUnknownOutcome();
            return popToHome();
        case Answered:
            // The outcome is known: it is shown now rather than after the pause.
            return postVerdict();
    }
}

}  // namespace vantelo
