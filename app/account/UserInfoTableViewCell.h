#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// A row of the merchant information form: a caption, then what a derived row adds. The form sets all texts.
class UserInfoTableViewCell : public QWidget {
public:
    UserInfoTableViewCell() {
        labLeft->setMinimumWidth(ui::scaled(70));
        ui::fillWith(*this, line_);
    }

    ui::Label* const labLeft = ui::label();
    std::function<void(ui::Button& tapped)> didSelect;

protected:
    // Adds a button to the row, whose taps go to didSelect.
    ui::Button* addButton(int height) {
        ui::Button* button = ui::outlinedButton({}, {})->sized(ui::kBody, height);
        button->onTap = [this, button] { actionWitButton(*button); };
        line_->add(ui::grow(button));
        return button;
    }

    ui::Box* const line_ = ui::listRow({labLeft});

private:
    void actionWitButton(ui::Button& button) {
        if (didSelect) didSelect(button);
    }
};

}  // namespace vantelo
