/*
 * Holds AES and SHA-1 to a share of a reference's speed, and a whole card payment to a count of
 * instructions. The two ratios are timed natively, after the program has restarted itself with
 * OpenSSL's CPU extensions masked. The payment runs once to record the card's replies and once
 * more, under callgrind's count, to play them back.
 */
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include "platform/core/Random.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Aes.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Sha1.h"
#include "tests/sdk/BusinessLib/Pboc/KernelRig.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kDataBytes = 16 * 1024;

// OpenSSL reads these masks while it is loaded, so the program starts itself again with them.
[[gnu::constructor]] void turnOffCpuExtensions(int, char** argv) {
    // The restarted program finds the variable set and goes on to main; without this test it would
    // restart for ever.
    if (std::getenv("OPENSSL_ia32cap")) return;
    setenv("OPENSSL_ia32cap", "0:0", true);
    setenv("OPENSSL_armcap", "0", true);
    execv("/proc/self/exe", argv);
}

double aesTimesOpenSsl() {
    const Bytes key = Random::bytes(16).value(), data = Random::bytes(kDataBytes).value();
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> theirs(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    EVP_EncryptInit(theirs.get(), EVP_aes_128_ecb(), key.data(), nullptr);
    AesContext ours;
    soft_aes_128_ecb_enc_setkey(ours, key);
    Bytes output(kDataBytes);
    int written = 0;
    // The data is 1024 whole AES blocks, so each update writes all of its output and the context
    // can be used again without a final call.
    return bench::timesAsFast(
        [&] { benchmark::DoNotOptimize(soft_aes_128_ecb_enc(ours, data)); },
        [&] { EVP_EncryptUpdate(theirs.get(), output.data(), &written, data.data(), kDataBytes); });
}

double sha1TimesOpenSsl() {
    const Bytes data = Random::bytes(kDataBytes).value();
    return bench::timesAsFast([&] { benchmark::DoNotOptimize(SHA1(data)); },
                              [&] { benchmark::DoNotOptimize(sandbox::sha1(data)); });
}

// The card's own key is the longest whose signed answer fits a response. Its answers are recorded and played back,
// so that only the phone's work is counted.
double cdaMillionInstructions() {
    pboc::KernelRig rig;
    sandbox::ChipProfile profile = rig.testProfile(pboc::KernelRig::Authentication::Cda);
    // Lengths are in bytes: 248 are the 1984 bits that the figure names, and 224 are 1792 bits.
    profile.caKeyLength = profile.issuerKeyLength = 248;
    profile.iccKeyLength = 224;
    rig.insert(profile);

    std::vector<std::optional<Bytes>> replies;
    std::size_t next = 0;
    // `card` takes the former function before the assignment replaces it. Replies are played back
    // by their place in the order, whatever the frame says, so both payments must send the same
    // frames; pay() rewinds `next` and seeds the generator again for that.
    host().exchangeWithReader = [&, card = host().exchangeWithReader](ByteView frame) {
        if (next == replies.size()) replies.push_back(card(frame));
        return replies[next++];
    };
    const auto pay = [&] {
        next = 0;
        Random::seed(1);
        rig.pay();
        // A payment that stopped early would cost few instructions and seem to meet the budget, so
        // it throws instead.
        if (pboc::kernel().sys_val.outcome != pboc::Outcome::ApprovedOnline || !pboc::kernel().sys_val.isCdaPending())
            throw std::runtime_error("the payment failed");
    };
    // This run fills `replies`, so that the counted one need not call the card.
    pay();
    return bench::instructions(pay) / 1e6;
}

const bool kAes = bench::atLeast("AES, times OpenSSL without CPU extensions", 0.5, aesTimesOpenSsl);
const bool kSha1 = bench::atLeast("SHA-1, times OpenSSL without CPU extensions", 0.5, sha1TimesOpenSsl);
// 20 ms at 6 instructions a nanosecond make a budget of 120 million.
const bool kCda = bench::atMost("CDA payment with 1984-bit keys, M instructions", bench::millionInstructionsIn(20),
                                cdaMillionInstructions, bench::Meter::Callgrind);

}  // namespace

}  // namespace vantelo::businesslib
