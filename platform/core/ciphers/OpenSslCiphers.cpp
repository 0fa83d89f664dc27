/*
 * Does triple DES and random bytes with OpenSSL, and hands the class to VANTELO_BACKEND as the
 * ciphers backend. Each tripleDes() call makes and frees its own context, so no state passes
 * between calls.
 */
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "platform/core/BackendModule.h"
#include "platform/core/Ciphers.h"

namespace vantelo {
namespace {

constexpr std::size_t kBlock = 8;

class OpenSslCiphers : public Ciphers {
public:
    std::optional<Bytes> tripleDes(Mode mode, bool encipher, Padding padding, ByteView data, ByteView key,
                                   ByteView vector) override {
        const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> cipher(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
        // Padding adds up to one block: 16 bytes encipher to 24. The resize() below cuts off
        // whatever room was not used.
        Bytes output(data.size() + kBlock);
        int produced = 0;
        int last = 0;
        const bool isPadded = padding == Padding::Pkcs7;
        // The chain stops at the first step that fails. Without padding the final step is skipped,
        // so bytes past the last whole block give no output: 20 in, 16 out.
        const bool isDone =
            cipher &&
            EVP_CipherInit_ex(cipher.get(), mode == Mode::Cbc ? EVP_des_ede3_cbc() : EVP_des_ede3_ecb(), nullptr,
                              key.data(), vector.empty() ? nullptr : vector.data(), encipher ? 1 : 0) &&
            (isPadded || EVP_CIPHER_CTX_set_padding(cipher.get(), 0)) &&
            EVP_CipherUpdate(cipher.get(), output.data(), &produced, data.data(), static_cast<int>(data.size())) &&
            (!isPadded || EVP_CipherFinal_ex(cipher.get(), output.data() + produced, &last));
        if (!isDone) return std::nullopt;
        output.resize(produced + last);
        return output;
    }

    bool fillRandom(std::span<std::uint8_t> bytes) override {
        // An empty span succeeds without asking the generator.
        return bytes.empty() || RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
    }
};

}  // namespace
}  // namespace vantelo

VANTELO_BACKEND(ciphers, vantelo::Ciphers, vantelo::OpenSslCiphers)
