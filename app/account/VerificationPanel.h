#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// The look of a check before a change: a plate on a dimmed layer, with a prompt, an input, "取消" and "确定".
class VerificationPanel : public ui::Box {
protected:
    VerificationPanel() : Box(QBoxLayout::TopToBottom, {}, 0) {}

    void layOut(ui::Label* prompt, ui::TextField* field, QWidget* sendCodeButton, Work onCancel, Work onConfirm);
};

}  // namespace vantelo
