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

    // A press leaves it as it is, as in a table whose rows show no selection. Keyboard focus still shows.
    Tappable* withoutHighlight();

protected:
    void setContent(QWidget* content);
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool isHighlighted() const { return (isDown() && !isPlain_) || hasFocus(); }

private:
    bool isPlain_ = false;
};

}  // namespace vantelo::ui
