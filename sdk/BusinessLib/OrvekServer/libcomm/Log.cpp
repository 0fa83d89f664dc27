#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

#include <cstdarg>
#include <cstdio>

#include "sdk/BusinessLib/Host.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kBusinessMessageSize = 10240;
constexpr std::size_t kDebugMessageSize = 2048;

template <std::size_t size>
int write(const char* prefix, const char* format, std::va_list arguments) {
    char message[size];
    const int length = std::vsnprintf(message, size, format, arguments);
    if (length >= 0) host().log(std::string(prefix) + message);
    return length;
}

}  // namespace

int business_printf(const char* file, int line, const char* function, const char* format, ...) {
    char prefix[kDebugMessageSize];
    std::snprintf(prefix, sizeof prefix, "[file:%s,line:%d,api:%s()]", file, line, function);
    std::va_list arguments;
    va_start(arguments, format);
    const int length = write<kBusinessMessageSize>(prefix, format, arguments);
    va_end(arguments);
    return length;
}

int log_message(int /*level*/, const char* file, int line, const char* format, ...) {
    char prefix[kDebugMessageSize];
    std::snprintf(prefix, sizeof prefix, "[file:%s,line:%d]", file, line);
    std::va_list arguments;
    va_start(arguments, format);
    const int length = write<kDebugMessageSize>(prefix, format, arguments);
    va_end(arguments);
    return length;
}

}  // namespace vantelo::businesslib
