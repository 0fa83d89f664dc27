#include "tests/support/LoopPace.h"

#include <QCoreApplication>
#include <QEvent>

namespace vantelo {
namespace {

const auto kBeat = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

LoopPace::LoopPace() {
    postBeat();
}

ThreadClock::duration LoopPace::longestStill() const {
    return std::max(longest_, ThreadClock::now() - last_);
}

bool LoopPace::event(QEvent* event) {
    if (event->type() != kBeat) return QObject::event(event);
    const ThreadClock::time_point now = ThreadClock::now();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
    postBeat();
    return true;
}

void LoopPace::postBeat() {
    QCoreApplication::postEvent(this, new QEvent(kBeat));
}

}  // namespace vantelo
