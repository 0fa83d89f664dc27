// OpenSSL 3 offers single DES only through its low-level calls or the legacy provider.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/des.h>

#include "platform/core/Random.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Des.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo::businesslib {
namespace {

// A view into the buffer, not a copy: OpenSSL reads and writes the eight bytes from `offset` on,
// which must all lie inside it.
DES_cblock* blockAt(Bytes& bytes, std::size_t offset) {
    return reinterpret_cast<DES_cblock*>(&bytes[offset]);
}

// Key and data come by value, so the blocks are encrypted in place without touching the caller's.
// The key schedules are made anew in each call and are part of the time measured.
Bytes encryptWithOpenSsl(Bytes key, Bytes data, DesKind kind) {
    DES_key_schedule first, second;
    DES_set_key_unchecked(blockAt(key, 0), &first);
    // The second half of the key is read for single DES too, so the key must have 16 bytes for
    // either kind.
    DES_set_key_unchecked(blockAt(key, kDesBlockSize), &second);
    for (std::size_t at = 0; at < data.size(); at += kDesBlockSize) {
        if (kind == DesKind::Single)
            DES_ecb_encrypt(blockAt(data, at), blockAt(data, at), &first, DES_ENCRYPT);
        else
            DES_ecb3_encrypt(blockAt(data, at), blockAt(data, at), &first, &second, &first, DES_ENCRYPT);
    }
    return data;
}

double timesOpenSsl(DesKind kind) {
    const Bytes key = Random::bytes(kTripleDesKeySize).value(), data = Random::bytes(8 * 1024).value();
    return bench::timesAsFast([&] { benchmark::DoNotOptimize(DES_Encrypt_ECB(key, data, kind)); },
                              [&] { benchmark::DoNotOptimize(encryptWithOpenSsl(key, data, kind)); });
}

// At 0.8 our code may take up to 1.25 times as long as the reference.
const bool kDes = bench::atLeast("DES, times OpenSSL", 0.8, [] { return timesOpenSsl(DesKind::Single); });
const bool kTriple = bench::atLeast("Triple DES, times OpenSSL", 0.8, [] { return timesOpenSsl(DesKind::Triple); });

}  // namespace
}  // namespace vantelo::businesslib
