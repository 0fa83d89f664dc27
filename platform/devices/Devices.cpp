#include "platform/devices/Devices.h"

namespace vantelo {

Devices& devices() {
    static Devices installed;
    return installed;
}

}  // namespace vantelo
