#pragma once

#include "readers/aldun/AldunCommunicationManagerBase.h"

// What every screen that drives an Aldun reader does alike.
namespace vantelo {

// Without a receiver the driver's callbacks are dropped.
aldun::AldunCommunicationManagerBase& creatAldun(aldun::CommunicationCallBack* receiver = nullptr);
// For a screen that leaves the view, which happens before the next one attaches.
void destoryAldun();

// Whether the readers' command set defines this status of a reply; 0 is success.
bool isKnownAldunStatus(int status);

}  // namespace vantelo
