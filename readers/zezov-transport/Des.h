#pragma once

#include "platform/core/Bytes.h"

// DES and triple DES without padding: the result is empty unless the data is whole blocks. A short key or vector is
// extended with zeros.
namespace vantelo::zezov {

struct GA_DES_SC {
    static Bytes CheckKey(ByteView key);
    static Bytes encrypt(ByteView data, ByteView key);
    static Bytes decrypt(ByteView data, ByteView key);
    static Bytes encrypt_CBC(ByteView data, ByteView key, ByteView IV = {});
    // Always empty: no reader sends data in this mode.
    static Bytes decrypt_CBC(ByteView, ByteView) { return {}; }
};

struct GA_TripleDES_SC {
    // K1 K2 K1 for a key of 16 bytes.
    static Bytes CheckKey(ByteView key);
    static Bytes encrypt(ByteView data, ByteView key);
    static Bytes decrypt(ByteView data, ByteView key);
    static Bytes encrypt_CBC(ByteView data, ByteView key, ByteView IV = {});
    static Bytes decrypt_CBC(ByteView data, ByteView key);
};

}  // namespace vantelo::zezov
