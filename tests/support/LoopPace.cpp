#include "tests/support/LoopPace.h"

#include <QCoreApplication>

namespace vantelo {

LoopPace::LoopPace() {
    QCoreApplication::instance()->installEventFilter(this);
}

LoopPace::~LoopPace() {
    QCoreApplication::instance()->removeEventFilter(this);
}

LoopPace::Wall::duration LoopPace::longestStill() const {
    return std::max(longest_, Wall::now() - last_);
}

bool LoopPace::eventFilter(QObject*, QEvent*) {
    const Wall::time_point now = Wall::now();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
    return false;
}

}  // namespace vantelo
