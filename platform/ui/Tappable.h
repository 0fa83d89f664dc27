#pragma once

#include <QAbstractButton>

#include "platform/core/RunLoop.h"
#include "platform/ui/Theme.h"

namespace vantelo::ui {

// Makes any content answer a tap, and darkens it while it is pressed.
class Tappable : public QAbstractButton {
public:
    explicit Tappable(QWidget* content = nullptr, Work onTap = {});

    Work onTap;
    // For a row that answers a tap without lighting up.
    Tappable* withoutHighlight() {
        highlights_ = false;
        return this;
    }

protected:
    void setContent(QWidget* content);
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool isHighlighted() const { return isDown() || hasFocus(); }

private:
    bool highlights_ = true;
};

}  // namespace vantelo::ui
