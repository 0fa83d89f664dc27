#pragma once

#include <array>

#include "platform/core/Bytes.h"

namespace vantelo::businesslib {

// The block cipher of FIPS 46-3 under one key: DES for 8 bytes, triple DES (EDE) for 16 or 24.
// A block is a big-endian number.
class DesCipher {
public:
    enum class Direction { Encrypt, Decrypt };

    // Any other key size is the caller's error, and throws std::invalid_argument.
    DesCipher(ByteView key, Direction direction);
    ~DesCipher();

    std::uint64_t operator()(std::uint64_t block) const;

private:
    using SubKeys = std::array<std::uint64_t, 16>;

    std::array<SubKeys, 3> subKeys_;
    std::size_t passes_;
};

}  // namespace vantelo::businesslib
