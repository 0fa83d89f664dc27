#include "sdk/BusinessLib/OrvekServer/algorithm/Rsa.h"

#include <algorithm>
#include <array>

#include "sdk/BusinessLib/OrvekServer/algorithm/BigNumber.h"

namespace vantelo::businesslib {
namespace {

constexpr std::uint8_t kPublicExponent[] = {0x01, 0x00, 0x01};

std::optional<Bytes> rsa1024(ByteView modulus, ByteView exponent, ByteView input) {
    if (modulus.size() != kRsa1024Bytes) return std::nullopt;
    return rsaPower(modulus, exponent, input.last(std::min(input.size(), kRsa1024Bytes)));
}

}  // namespace

std::optional<Bytes> rsaPower(ByteView modulus, ByteView exponent, ByteView input) {
    const std::size_t digits = (modulus.size() + sizeof(Digit) - 1) / sizeof(Digit);
    if (digits > kMaxDigits || std::max(exponent.size(), input.size()) > modulus.size()) return std::nullopt;
    std::array<std::array<Digit, kMaxDigits>, 3> areas;
    const BigNumber n(areas[0].data(), digits), e(areas[1].data(), digits), x(areas[2].data(), digits);
    BN_Bin2Bn(n, modulus);
    BN_Bin2Bn(e, exponent);
    BN_Bin2Bn(x, input);
    if (!BN_ModExp(x, x, e, n)) return std::nullopt;
    Bytes result(digits * sizeof(Digit));
    BN_Bn2bin(result, x);
    result.erase(result.begin(), result.end() - modulus.size());
    return result;
}

std::optional<Bytes> RSA1024_Encrypt(ByteView modulus, ByteView input) {
    return rsa1024(modulus, kPublicExponent, input);
}

std::optional<Bytes> RSA1024_Decrypt(ByteView modulus, ByteView exponent, ByteView input) {
    auto result = rsa1024(modulus, exponent, input);
    if (!result) return std::nullopt;
    result->erase(result->begin(), std::ranges::find_if(*result, [](std::uint8_t byte) { return byte != 0; }));
    return result->empty() ? std::nullopt : result;
}

}  // namespace vantelo::businesslib
