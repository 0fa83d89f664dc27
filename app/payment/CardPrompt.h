#pragma once

#include <QWidget>

#include "platform/core/RunLoop.h"

namespace vantelo {

// The picture of the card-read screens: a card that passes through a reader, again and again.
class CardPrompt : public QWidget, private Owner {
public:
    CardPrompt();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Timer nextFrame_;
};

}  // namespace vantelo
