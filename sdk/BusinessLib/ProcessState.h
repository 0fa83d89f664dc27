#pragma once

namespace vantelo::businesslib {

// Puts back all that the lower layer keeps for the process as it was when the process began: the dispatcher's
// state, the payment server's, the kernel's and its record file, the key server's keys, the firmware transfer, the
// host's services and keys, and the queue of the server's messages.
void resetProcessState();

}  // namespace vantelo::businesslib
