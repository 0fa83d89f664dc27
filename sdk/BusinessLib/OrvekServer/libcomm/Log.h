#pragma once

// A line of the lower layer's log, in printf's format. No line may hold a key, card number, track or PIN.
#define BUSINESS_LOG(...) ::vantelo::businesslib::business_printf(__FILE_NAME__, __LINE__, __func__, __VA_ARGS__)

namespace vantelo::businesslib {

// Stands in a log line where a secret would.
inline constexpr char kWithheld[] = "***";

// Both give the length of the message.
[[gnu::format(printf, 4, 5)]] int business_printf(const char* file, int line, const char* function, const char* format,
                                                  ...);
[[gnu::format(printf, 4, 5)]] int log_message(int level, const char* file, int line, const char* format, ...);

// The host owns the log and its levels, so there is nothing to switch, open or close.
inline void log_set_debug(bool) {}
inline int log_open(const char*) {
    return 0;
}
inline int log_close() {
    return 0;
}

}  // namespace vantelo::businesslib
