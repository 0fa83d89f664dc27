#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::businesslib {

// The year in full, the month and the day from 1.
struct LocalTime {
    int year, month, day, hour, minute, second;
};

LocalTime c_time_get_local_time();
std::uint32_t c_time_get_timestamp();
// The local time as packed digits, YY MM DD hh mm ss.
Bytes get_localtime();
void ms_delay(unsigned milliseconds);

}  // namespace vantelo::businesslib
