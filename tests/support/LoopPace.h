#pragma once

#include <QObject>
#include <chrono>

namespace vantelo {

// The longest real time, from when this was made, that the main loop went without handing out an event: a window that
// draws and answers in time never goes long without one.
class LoopPace : private QObject {
public:
    using Wall = std::chrono::steady_clock;

    LoopPace();
    ~LoopPace() override;

    Wall::duration longestStill() const;

private:
    bool eventFilter(QObject* receiver, QEvent* event) override;

    Wall::time_point last_ = Wall::now();
    Wall::duration longest_{};
};

}  // namespace vantelo
