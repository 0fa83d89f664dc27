#include "app/account/VerificationPanel.h"

namespace vantelo {

using namespace ui;

void VerificationPanel::layOut(Label* prompt, TextField* field, QWidget* sendCodeButton, Work onCancel,
                               Work onConfirm) {
    field->secure()->setAlignment(Qt::AlignCenter);
    field->onReturn = onConfirm;
    Box* body = column({prompt->bold()->centred()->wrapped(),
                        row({grow(row({field})->filled(kBackground, 6)->padded(8, 0)), sendCodeButton}, 8)},
                       kMargin);
    Box* answers = row({grow(textButton("取消", std::move(onCancel))->colored(kSecondary)->sized(kTitle, kRowHeight)),
                        grow(textButton("确定", std::move(onConfirm))->sized(kTitle, kRowHeight))},
                       0);
    add(space(scaled(70)));
    add(column({body->padded(kMargin, 20), separator(0), answers}, 0)->filled(kWhite, 14));
    add(stretch())->filled(QColor(20, 24, 30, 200))->padded(scaled(24), 0);
}

}  // namespace vantelo
