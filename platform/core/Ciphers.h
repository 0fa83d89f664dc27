#pragma once

#include <optional>
#include <span>

#include "platform/core/Bytes.h"

namespace vantelo {

// The system's cryptography library: triple DES and secure random bytes. It is a module of its own, opened at the
// first call.
class Ciphers {
public:
    enum class Mode { Ecb, Cbc };
    enum class Padding { None, Pkcs7 };

    virtual ~Ciphers() = default;

    // Nothing when the cipher fails. Without padding the data is whole blocks.
    virtual std::optional<Bytes> tripleDes(Mode mode, bool encipher, Padding padding, ByteView data, ByteView key,
                                           ByteView vector) = 0;
    virtual bool fillRandom(std::span<std::uint8_t> bytes) = 0;

    // Null when the module cannot be opened, and the caller refuses what it needed them for (BackendModule::kMissing
    // has told of it).
    static Ciphers* system();
};

}  // namespace vantelo
