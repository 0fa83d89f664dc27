/*
 * Lays out a verification plate for derived classes, which supply the prompt, the input, the code
 * button and the two actions. The plate stands on a veil that fills the box, and layOut is meant
 * to run once, from the constructor, since it adds to the box.
 */
#include "app/account/VerificationPanel.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kFieldHeight = 30;
// The code field is this much narrower than the password field, for the button beside it.
constexpr int kCodeButtonRoom = 80;
constexpr int kCodeButtonGap = 4;

Button* answer(const QString& title, Work onTap) {
    return textButton(title, std::move(onTap))->colored(kBlue)->sized(kTitle, scaled(40));
}

}  // namespace

void VerificationPanel::layOut(Label* prompt, TextField* field, QWidget* sendCodeButton, Work onCancel,
                               Work onConfirm) {
    field->secure()->fillingItsFrame()->setAlignment(Qt::AlignCenter);
    // Return in the field does the same as the confirm button. The action is copied here because
    // the button takes it by move further down.
    field->onReturn = onConfirm;
    QWidget* framed = bordered(field);
    framed->setFixedHeight(scaled(kFieldHeight));
    // 80 less the gap of 4 leaves 76 for the button.
    sendCodeButton->setFixedWidth(kCodeButtonRoom - kCodeButtonGap);
    Box* body = column({stretch(), prompt->bold()->centred()->wrapped(),
                        row({grow(framed), sendCodeButton}, kCodeButtonGap), stretch()},
                       kGap)
                    ->padded(kMargin, 0)
                    ->withHeight(scaled(120));
    Box* between = row({})->filled(kLine);
    between->setFixedWidth(1);
    Box* answers =
        row({grow(answer("取消", std::move(onCancel))), between, grow(answer("确定", std::move(onConfirm)))}, 0);
    // Fixed space above and a stretch below keep the plate near the top, whatever the height of
    // the screen.
    add(space(scaled(90)));
    add(column({body, rule(), answers}, 0)->filled(kWhite, 8));
    add(stretch())->filled(kVeil)->inset(scaled(30), scaled(30));
}

}  // namespace vantelo
