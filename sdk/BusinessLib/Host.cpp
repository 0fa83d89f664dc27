#include "sdk/BusinessLib/Host.h"

#include <cstdio>
#include <random>

namespace vantelo::businesslib {
namespace {

void writeToStandardOutput(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::optional<Bytes> systemRandomBytes(std::size_t count) {
    std::random_device source("/dev/urandom");
    Bytes bytes(count);
    for (std::uint8_t& byte : bytes) byte = source() & 0xFF;
    return bytes;
}

void systemWait(std::chrono::milliseconds duration) {
    const timespec span{duration.count() / 1000, duration.count() % 1000 * 1'000'000};
    nanosleep(&span, nullptr);
}

}  // namespace

Host::Host()
    : log(writeToStandardOutput),
      randomBytes(systemRandomBytes),
      now([] { return std::time(nullptr); }),
      wait(systemWait),
      writeFile([](const std::string&, ByteView) { return std::string("no file is written without the platform"); }) {}

Host& host() {
    static auto* instance = new Host;
    return *instance;
}

}  // namespace vantelo::businesslib
