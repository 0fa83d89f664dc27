#include "app/binding/IdleAldunWatch.h"

#include "app/binding/AldunLink.h"
#include "app/binding/ReaderFamily.h"

namespace vantelo {

void IdleAldunWatch::start(const QString& posSn) {
    isAttached_ = ReaderFamily::of(posSn) == &ReaderFamily::of(ReaderFamily::Aldun);
    if (isAttached_) creatAldun(this);
}

void IdleAldunWatch::stop() {
    if (std::exchange(isAttached_, false)) destoryAldun();
}

void IdleAldunWatch::onWaitingForCardSwipe() {
    aldun::AldunCommunicationManagerBase::getInstance().Request_Exit();
}

}  // namespace vantelo
