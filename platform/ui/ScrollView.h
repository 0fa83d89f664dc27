#pragma once

#include <QScrollArea>

namespace vantelo::ui {

// Scrolls its content up and down, by the wheel or by dragging.
class ScrollView : public QScrollArea {
public:
    explicit ScrollView(QWidget* content);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int grabbedAt_ = 0;
};

}  // namespace vantelo::ui
