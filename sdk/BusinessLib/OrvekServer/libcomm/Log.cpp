#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "sdk/BusinessLib/Host.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kBusinessMessageSize = 10240;
constexpr std::size_t kDebugMessageSize = 2048;

bool isLineEnd(char character) {
    return character == '\n' || character == '\r';
}

std::size_t leadingLineEnds(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && isLineEnd(text[count])) ++count;
    return count;
}

std::size_t trailingLineEnds(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && isLineEnd(text[text.size() - 1 - count])) ++count;
    return count;
}

// The formats end their lines as they like, and some begin with a line break too: those breaks are the format's own,
// which the host's log makes in its own way, and are left out. Any other control character, a value's above all, is
// the platform's log's to escape (platform/core/Log.h).
std::string_view withoutTheFormatsLineEnds(std::string_view message, std::string_view format) {
    message.remove_prefix(std::min(leadingLineEnds(format), leadingLineEnds(message)));
    message.remove_suffix(std::min(trailingLineEnds(format), trailingLineEnds(message)));
    return message;
}

template <std::size_t size>
int write(const char* prefix, const char* format, std::va_list arguments) {
    char message[size];
    const int length = std::vsnprintf(message, size, format, arguments);
    if (length >= 0) host().log(std::string(prefix).append(withoutTheFormatsLineEnds(message, format)));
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
