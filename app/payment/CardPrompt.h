#pragma once

#include <QWidget>
#include <optional>

#include "platform/core/RunLoop.h"

namespace vantelo {

// The picture of the card-read screens: a card that passes through a reader, again and again.
class CardPrompt : public QWidget, private Owner {
public:
    // The card's centre runs from the start to beyond the right edge, along the reader's slot; without a start, the
    // two are centred together and the card passes all the way across.
    explicit CardPrompt(std::optional<QPointF> start = std::nullopt);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<QPointF> start_;
    Timer nextFrame_;
};

}  // namespace vantelo
