#pragma once

#include <QWidget>

#include "platform/core/RunLoop.h"
#include "platform/ui/Theme.h"

namespace vantelo::ui {

// A ring that turns for as long as it is on show.
class ActivityIndicator : public QWidget, private Owner {
public:
    explicit ActivityIndicator(int size = 22, QColor color = kGrey);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
    Timer nextFrame_;
};

}  // namespace vantelo::ui
