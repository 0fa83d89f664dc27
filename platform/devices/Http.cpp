#include "platform/devices/Http.h"

#include "platform/core/Configuration.h"

namespace vantelo {
namespace {

constexpr int kLeast = 1024;
constexpr int kMost = 1 << 30;
const auto kLargestReply = numberSetting("network/largestReply", kLeast, kMost);

}  // namespace

std::size_t largestReply() {
    return kLargestReply();
}

}  // namespace vantelo
