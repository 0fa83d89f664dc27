#pragma once

#include <QWidget>

#include "platform/core/RunLoop.h"

namespace vantelo {

// The picture of the card-read screens: a card that crosses a strip under the bar, from the left edge to beyond the
// right, again and again, through the slot of a reader. The strip spans the screen; the screen places it at the top of
// its view.
class CardPrompt : public QWidget, private Owner {
public:
    CardPrompt();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Timer nextFrame_;
};

}  // namespace vantelo
