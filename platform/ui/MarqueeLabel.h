#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/Label.h"

namespace vantelo::ui {

// One line that scrolls round when it lacks room, and is an ordinary label otherwise.
class MarqueeLabel : public Label, private Owner {
public:
    using Label::Label;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int offset_ = 0;
    Timer step_;
};

}  // namespace vantelo::ui
