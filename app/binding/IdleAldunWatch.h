#pragma once

#include "readers/aldun/CommunicationCallBack.h"

namespace vantelo {

// Listens to an Aldun reader while no screen reads a card, and calls off any read that it is still busy with.
class IdleAldunWatch : private aldun::CommunicationCallBack {
public:
    // Does nothing for a serial of another family.
    void start(const QString& posSn);
    void stop();

private:
    void onWaitingForCardSwipe() override;
    void EmvOperationWaitiing() override { onWaitingForCardSwipe(); }

    bool isAttached_ = false;
};

}  // namespace vantelo
