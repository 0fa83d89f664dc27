#pragma once

#include <linux/capability.h>

#include <initializer_list>

namespace vantelo {

// Takes the capabilities named (CAP_FOWNER and the like) out of this thread's effective set while it lives, so that
// root is refused what an ordinary user would be. They stay permitted, and are raised again when it goes, however the
// test ends. A process that does not hold them has nothing to drop.
class DroppedCapabilities {
public:
    explicit DroppedCapabilities(std::initializer_list<int> capabilities);
    ~DroppedCapabilities();
    DroppedCapabilities(const DroppedCapabilities&) = delete;
    DroppedCapabilities& operator=(const DroppedCapabilities&) = delete;

private:
    __user_cap_data_struct before_[_LINUX_CAPABILITY_U32S_3] = {};
    bool isChanged_ = false;
};

}  // namespace vantelo
