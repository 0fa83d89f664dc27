#pragma once

#include <chrono>
#include <ctime>
#include <functional>

#include "platform/core/Bytes.h"

namespace vantelo::businesslib {

// All that the lower layer takes from its surroundings. Left alone, the services are the operating system's and
// the keys are empty; the facade puts the platform's services and the settings in their place.
struct Host {
    Host();

    // A line without its end, which the log makes.
    std::function<void(std::string_view line)> log;
    // Secure random bytes, or nothing when there are none, and what needed them is refused.
    std::function<std::optional<Bytes>(std::size_t count)> randomBytes;
    std::function<std::time_t()> now;
    std::function<void(std::chrono::milliseconds)> wait;
    // Writes a file whole or not at all, as the platform writes every file, and tells why not: empty when the file
    // holds the content. Left alone, no file is written.
    std::function<std::string(const std::string& path, ByteView content)> writeFile;

    // Two-key triple DES keys.
    Bytes gFixedKey;
    Bytes rootAuthKey;
    Bytes rootMasterKey;
    Bytes rootAppKey;
    Bytes deployKey;
    Bytes transportKey;
    // Hexadecimal keys, each closed by ";", and what a slot holds that the list does not reach.
    std::string rootTmkKeys;
    std::string tmkPlaceholder;

    // For the phone's chip kernel. The exchange sends a frame to the reader and blocks until its reply has come;
    // it gives nothing when none does.
    std::function<std::optional<Bytes>(ByteView frame)> exchangeWithReader;
    // Private to the user; the trade records go there.
    std::string dataDirectory;
    // The six digits that the kernel sends as the online PIN, or none.
    std::string kernelPin;
};

Host& host();

}  // namespace vantelo::businesslib
