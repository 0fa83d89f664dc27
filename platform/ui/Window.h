#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/ui/NavigationController.h"

namespace vantelo::ui {

// The phone's display: the navigation stack and whatever covers it. There is one at a time.
class Window : public QWidget {
public:
    enum class Level { Progress, Alert };

    Window();
    ~Window() override;
    static Window& current();

    NavigationController& navigation() { return *navigation_; }
    void setLandscape(bool isLandscape);

    // Takes the overlay and lays it over everything of its level and below. Only the topmost layer gets input.
    void cover(QWidget* overlay, Level level);
    void uncover(QWidget* overlay);

private:
    struct Layer {
        QWidget* widget;
        Level level;
    };

    void arrange();

    NavigationController* navigation_;
    std::vector<Layer> layers_;
};

}  // namespace vantelo::ui
