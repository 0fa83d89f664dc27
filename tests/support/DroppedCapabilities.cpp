/*
 * Clears the named bits from the thread's effective capability words on construction and writes
 * the saved words back on destruction. The restore runs only if the drop succeeded, so a failed or
 * needless drop leaves nothing to undo.
 */
#include "tests/support/DroppedCapabilities.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace vantelo {
namespace {

constexpr int kBitsInAWord = 32;

// With no thread named, the calls read and set the calling thread's own sets.
__user_cap_header_struct header() {
    return {.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
}

}  // namespace

DroppedCapabilities::DroppedCapabilities(std::initializer_list<int> capabilities) {
    auto asked = header();
    if (::syscall(SYS_capget, &asked, before_) != 0) {
        ADD_FAILURE() << "capget: " << std::strerror(errno);
        return;
    }
    __user_cap_data_struct dropped[_LINUX_CAPABILITY_U32S_3];
    std::memcpy(dropped, before_, sizeof dropped);
    // The set spans two 32-bit words: capability 38 is bit 6 of word 1.
    for (const int capability : capabilities)
        dropped[capability / kBitsInAWord].effective &= ~(1u << capability % kBitsInAWord);
    // None of the named bits was set, so isChanged_ stays false and the destructor does nothing.
    if (std::memcmp(dropped, before_, sizeof dropped) == 0) return;
    auto told = header();
    isChanged_ = ::syscall(SYS_capset, &told, dropped) == 0;
    if (!isChanged_) ADD_FAILURE() << "capset: " << std::strerror(errno);
}

DroppedCapabilities::~DroppedCapabilities() {
    if (!isChanged_) return;
    auto told = header();
    if (::syscall(SYS_capset, &told, before_) != 0) ADD_FAILURE() << "capset: " << std::strerror(errno);
}

}  // namespace vantelo
