#pragma once

#include <QObject>
#include <chrono>

namespace vantelo {

// The longest real time, from when this was made, between two turns of the main loop: a window draws and answers only
// when the loop turns. A beat posted to the loop comes at each turn and posts the next.
class LoopPace : private QObject {
public:
    using Wall = std::chrono::steady_clock;

    LoopPace();

    Wall::duration longestStill() const;

private:
    bool event(QEvent* event) override;
    void postBeat();

    Wall::time_point last_ = Wall::now();
    Wall::duration longest_{};
};

}  // namespace vantelo
