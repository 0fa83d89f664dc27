/*
 * Lays out the outcome of a balance inquiry: an icon, a heading, one message and a button that
 * leads home. viewDidLoad() reads the public fields, so the caller sets them before pushing the
 * screen, and the code alone chooses between the balance sentence and the failure reason.
 */
#include "app/payment/CheckAmountViewController.h"

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// From the top of the content, under the navigation bar.
constexpr int kImageTop = 56;
constexpr int kImageSize = 100;
constexpr int kTitleGap = 30;
constexpr int kTitleHeight = 40;
constexpr int kOutcomeGap = 10;
constexpr int kButtonTop = 336;
constexpr int kSide = 20;

// Across the screen but for its sides, in two lines at most.
Label* resultLabel(const QString& text, int height) {
    Label* line = label({}, scaled(15))->centred()->wrapped();
    line->setText(inLines(text, line->font(), screenSize().width() - 2 * kSide, 2));
    line->setFixedHeight(height);
    return line;
}

}  // namespace

void CheckAmountViewController::viewDidLoad() {
    addTitle("余额查询");
    const bool hasBalance = isSuccess(code);
    const QString outcome = hasBalance ? sentence("查询成功,您的账户当前可用余额为%1元", balance) : failReason;
    const int outcomeHeight = scaled(50);
    // The gap above the button is what remains up to kButtonTop: 56 + 100 + 30 + 40 + 10 is 236,
    // so an outcome height of 50 ends at 286 and leaves 50. A taller message takes its room from
    // that gap, and the button stays put.
    const int outcomeBottom = kImageTop + kImageSize + kTitleGap + kTitleHeight + kOutcomeGap + outcomeHeight;
    Box* result = column({space(kImageTop), centred(icon(hasBalance ? "CheckAmountYes" : "CheckAmountNo", kImageSize)),
                          space(kTitleGap), resultLabel("查询结果", kTitleHeight), space(kOutcomeGap),
                          resultLabel(outcome, outcomeHeight)->colored(kSecondary), space(kButtonTop - outcomeBottom),
                          button("返回", [this] { popToHome(); })->sized(buttonType(), scaled(40))},
                         0);
    setContent(page({result->padded(kSide, 0)}, 0, 0));
}

}  // namespace vantelo
