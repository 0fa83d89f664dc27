#include "sdk/BusinessLib/OrvekServer/libcomm/Time.h"

#include "sdk/BusinessLib/Host.h"

namespace vantelo::businesslib {

LocalTime c_time_get_local_time() {
    const std::time_t now = host().now();
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::uint32_t c_time_get_timestamp() {
    return static_cast<std::uint32_t>(host().now());
}

Bytes get_localtime() {
    const LocalTime now = c_time_get_local_time();
    Bytes packed;
    for (const int field : {now.year, now.month, now.day, now.hour, now.minute, now.second})
        append(packed, packedDecimal(field, 1));
    return packed;
}

void ms_delay(unsigned milliseconds) {
    host().wait(std::chrono::milliseconds(milliseconds));
}

}  // namespace vantelo::businesslib
