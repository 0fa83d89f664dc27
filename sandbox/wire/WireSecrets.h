#pragma once

#include <vector>

#include "platform/core/Bytes.h"

namespace vantelo::sandbox {

// While one lives, what the peers' ciphers take and give that no line of the phone's log may hold: each key, each
// cryptogram and MAC they make, each that they open and what it held, such as a challenge, a PIN block or a track.
class WireSecrets {
public:
    WireSecrets();
    ~WireSecrets();
    WireSecrets(const WireSecrets&) = delete;
    WireSecrets& operator=(const WireSecrets&) = delete;

    static void note(ByteView secret);
    const std::vector<Bytes>& seen() const { return seen_; }

private:
    std::vector<Bytes> seen_;
};

}  // namespace vantelo::sandbox
