#pragma once

#include "sdk/BusinessLib/Result.h"

// DES and triple DES over buffers. Padding is added only to a partial last block, and never removed.
namespace vantelo::businesslib {

inline constexpr std::size_t kDesBlockSize = 8;
inline constexpr std::size_t kTripleDesKeySize = 16;

// Single DES takes the first 8 bytes of the key, two-key triple DES the first 16.
// With a shorter key, block or initial value than that, the result is empty.
enum class DesKind { Single, Triple };

Bytes DES_Encrypt(ByteView key, ByteView block);
Bytes DES_Decrypt(ByteView key, ByteView block);

// A partial last block is completed with 80 00 ..., in both directions. An empty initial value is zeros.
Bytes DES_Encrypt_ECB(ByteView key, ByteView data, DesKind kind);
Bytes DES_Decrypt_ECB(ByteView key, ByteView data, DesKind kind);
Bytes DES_Encrypt_CBC(ByteView iv, ByteView key, ByteView data, DesKind kind);
Bytes DES_Decrypt_CBC(ByteView iv, ByteView key, ByteView data, DesKind kind);

// The driver: DES with a key of exactly 8 bytes, triple DES with 16 or 24; CBC starts from zeros. Encryption
// completes a partial last block with zeros, and decryption refuses one.
enum DesDriverMode { kDesEcb = 0, kTripleDesEcb = 1, kDesCbc = 2, kTripleDesCbc = 3 };
inline constexpr int kDesRefused = 68;
inline constexpr int kDesBlockDecryptionRefused = 69;

Result<> drv_crypt_des_encrypt(int mode, ByteView key, ByteView data);
Result<> drv_crypt_des_decrypt(int mode, ByteView key, ByteView data);
Result<> crypt_des_encrypt(ByteView key, ByteView block);
Result<> crypt_des_decrypt(ByteView key, ByteView block);

// A cipher in software has nothing to prepare.
inline int crypt_des_init() {
    return 0;
}
inline int drv_crypt_des_init() {
    return crypt_des_init();
}

// Up to the next multiple of 8: the first added byte as given, the others zero.
Bytes completeLastBlock(ByteView data, std::uint8_t firstPadByte = 0x00);
// As long as the shorter of the two; XOR8 of the first 8 bytes at most.
Bytes xorBytes(ByteView a, ByteView b);
Bytes XOR8(ByteView a, ByteView b);

}  // namespace vantelo::businesslib
