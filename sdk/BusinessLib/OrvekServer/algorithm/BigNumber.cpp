#include "sdk/BusinessLib/OrvekServer/algorithm/BigNumber.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <utility>

namespace vantelo::businesslib {
namespace {

using DoubleDigit = std::uint64_t;
using WorkNumber = std::array<Digit, kMaxDigits>;

constexpr unsigned kDigitBits = 32;
constexpr std::size_t kDigitBytes = sizeof(Digit);

bool isUsableDivisor(BigNumberView d) {
    return d.size() <= kMaxDigits && BN_Digits(d) != 0;
}

// A copy of the number in the work area.
BigNumber copyInto(WorkNumber& area, BigNumberView number) {
    std::ranges::copy(number, area.begin());
    return BigNumber(area).first(number.size());
}

// Takes the normalised divisor out of high:window as often as it goes, and returns how often that was.
Digit divideWindow(Digit high, BigNumber window, BigNumberView divisor) {
    Digit quotient = BN_QuotientTest(high, window.back(), divisor.back());
    high -= BN_SubMul(window, window, quotient, divisor);
    for (; high != 0 || BN_Cmp(window, divisor) >= 0; ++quotient) high -= BN_Sub(0, window, window, divisor);
    return quotient;
}

}  // namespace

void BN_Bin2Bn(BigNumber a, ByteView bytes) {
    BN_AssignZero(a);
    const std::size_t count = std::min(bytes.size(), a.size() * kDigitBytes);
    for (std::size_t i = 0; i < count; ++i)
        a[i / kDigitBytes] |= Digit{bytes[bytes.size() - 1 - i]} << i % kDigitBytes * 8;
}

void BN_Bn2bin(std::span<std::uint8_t> bytes, BigNumberView a) {
    const std::size_t length = a.size() * kDigitBytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t place = length - 1 - i;
        bytes[i] = i < length ? a[place / kDigitBytes] >> place % kDigitBytes * 8 : 0;
    }
}

void BN_Assign(BigNumber a, BigNumberView b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = b[i];
}

void BN_AssignZero(BigNumber a) {
    std::ranges::fill(a, 0);
}

void BN_AssignDigit(BigNumber a, Digit value) {
    BN_AssignZero(a);
    if (!a.empty()) a[0] = value;
}

void BN_AssignUint(BigNumber a, std::uint32_t value) {
    BN_Bin2Bn(a, bigEndian(value, sizeof value));
}

void BN_Assign2Exp(BigNumber a, std::size_t k) {
    BN_AssignZero(a.first(k / kDigitBits));
    a[k / kDigitBits] = Digit{1} << k % kDigitBits;
}

Digit BN_Add(Digit carry, BigNumber a, BigNumberView b, BigNumberView c) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DoubleDigit sum = DoubleDigit{b[i]} + c[i] + carry;
        a[i] = sum;
        carry = sum >> kDigitBits;
    }
    return carry;
}

Digit BN_Sub(Digit borrow, BigNumber a, BigNumberView b, BigNumberView c) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DoubleDigit difference = DoubleDigit{b[i]} - c[i] - borrow;
        a[i] = difference;
        borrow = -Digit(difference >> kDigitBits);
    }
    return borrow;
}

Digit BN_LShift(Digit inBits, BigNumber a, BigNumberView b, unsigned k) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Digit digit = b[i];
        a[i] = digit << k | inBits;
        inBits = digit >> (kDigitBits - k);
    }
    return inBits;
}

Digit BN_RShift(Digit inBits, BigNumber a, BigNumberView b, unsigned k) {
    for (std::size_t i = a.size(); i-- > 0;) {
        const Digit digit = b[i];
        a[i] = digit >> k | inBits;
        inBits = digit << (kDigitBits - k);
    }
    return inBits;
}

int BN_Cmp(BigNumberView a, BigNumberView b) {
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    return 0;
}

std::size_t BN_Digits(BigNumberView a) {
    std::size_t count = a.size();
    while (count > 0 && a[count - 1] == 0) --count;
    return count;
}

unsigned BN_DigitBits(Digit value) {
    return std::bit_width(value);
}

std::size_t BN_Bits(BigNumberView a) {
    return a.empty() ? 0 : (a.size() - 1) * kDigitBits + BN_DigitBits(a.back());
}

std::size_t BN_Bytes(BigNumberView a) {
    return (BN_Bits(a) + 7) / 8;
}

Digit MUL(Digit& high, Digit x, Digit y) {
    const DoubleDigit product = DoubleDigit{x} * y;
    high = product >> kDigitBits;
    return product;
}

Digit BN_AddMulDigits(BigNumber a, Digit v, BigNumberView b) {
    Digit carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DoubleDigit sum = DoubleDigit{v} * b[i] + a[i] + carry;
        a[i] = sum;
        carry = sum >> kDigitBits;
    }
    return carry;
}

Digit BN_SubMul(BigNumber a, BigNumberView b, Digit v, BigNumberView c) {
    Digit borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        Digit high = 0;
        const Digit low = MUL(high, v, c[i]);
        const DoubleDigit difference = DoubleDigit{b[i]} - low - borrow;
        a[i] = difference;
        borrow = high - Digit(difference >> kDigitBits);
    }
    return borrow;
}

void BN_AddMult(BigNumber t, BigNumberView a, BigNumberView b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        Digit carry = BN_AddMulDigits(t.subspan(i, b.size()), a[i], b);
        for (std::size_t j = i + b.size(); carry != 0 && j < t.size(); ++j) {
            t[j] += carry;
            carry = t[j] < carry;
        }
    }
}

void BN_AddMultAligned(BigNumber t, BigNumberView a, BigNumberView b) {
    for (std::size_t i = 0; i < t.size(); ++i) BN_AddMulDigits(t.subspan(i), a[i], b);
}

Digit BN_QuotientTest(Digit high, Digit low, Digit top) {
    return (DoubleDigit{high} << kDigitBits | low) / (DoubleDigit{top} + 1);
}

bool BN_Div(BigNumber q, BigNumber r, BigNumberView d) {
    if (!isUsableDivisor(d)) return false;
    WorkNumber area;
    const BigNumber divisor = copyInto(area, d.first(BN_Digits(d)));
    BN_AssignZero(q);
    if (r.size() < divisor.size()) return true;

    // With the divisor's top bit set, an estimated quotient digit is at most three short.
    const unsigned shift = kDigitBits - BN_DigitBits(divisor.back());
    Digit high = 0;
    if (shift > 0) {
        BN_LShift(0, divisor, divisor, shift);
        high = BN_LShift(0, r, r, shift);
    }
    for (std::size_t place = r.size() - divisor.size() + 1; place-- > 0;) {
        const BigNumber window = r.subspan(place, divisor.size());
        const Digit digit = divideWindow(high, window, divisor);
        if (!q.empty()) q[place] = digit;
        if (place > 0) high = std::exchange(window.back(), 0);
    }
    if (shift > 0) BN_RShift(0, r, r, shift);
    return true;
}

bool BN_Mod(BigNumber r, BigNumberView d) {
    return BN_Div({}, r, d);
}

bool BN_ModMult(BigNumber a, BigNumberView b, BigNumberView c, BigNumberView d) {
    if (d.size() > kMaxDigits) return false;
    std::array<Digit, 2 * kMaxDigits> area{};
    const BigNumber product = BigNumber(area).first(2 * d.size());
    BN_AddMult(product, b, c);
    if (!BN_Mod(product, d)) return false;
    BN_Assign(a, product);
    return true;
}

bool BN_ModExp(BigNumber a, BigNumberView b, BigNumberView e, BigNumberView m) {
    if (!isUsableDivisor(m)) return false;
    WorkNumber area;
    const BigNumber power = BigNumber(area).first(m.size());
    BN_AssignDigit(power, 1);
    for (std::size_t bit = BN_Bits(e.first(BN_Digits(e))); bit-- > 0;) {
        const bool isSet = e[bit / kDigitBits] >> bit % kDigitBits & 1;
        if (!BN_ModMult(power, power, power, m) || (isSet && !BN_ModMult(power, power, b, m))) return false;
    }
    BN_Assign(a, power);
    return true;
}

// The extended Euclidean algorithm. The factors alternate in sign, so only their magnitudes are kept.
bool BN_ModInv(BigNumber a, BigNumberView b, BigNumberView c) {
    if (!isUsableDivisor(c)) return false;
    std::array<WorkNumber, 5> areas{};
    BigNumber u3 = copyInto(areas[0], b), v3 = copyInto(areas[1], c);
    BigNumber u1 = BigNumber(areas[2]).first(c.size()), v1 = BigNumber(areas[3]).first(c.size());
    const BigNumber quotient = BigNumber(areas[4]).first(c.size());
    BN_AssignDigit(u1, 1);
    bool isNegative = false;
    while (BN_Div(quotient, u3, v3)) {
        BN_AddMultAligned(u1, quotient, v1);
        std::swap(u1, v1);
        std::swap(u3, v3);
        isNegative = !isNegative;
    }
    if (BN_Digits(u3) != 1 || u3[0] != 1) return false;
    if (isNegative) BN_Sub(0, u1, c, u1);
    BN_Assign(a, u1);
    return true;
}

bool BN_Gcd(BigNumber a, BigNumberView b, BigNumberView c) {
    if (a.size() > kMaxDigits) return false;
    std::array<WorkNumber, 2> areas;
    BigNumber u = copyInto(areas[0], b), v = copyInto(areas[1], c);
    while (BN_Mod(u, v)) std::swap(u, v);
    BN_Assign(a, u);
    return true;
}

void PrintFormat(ByteView bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) std::printf("%s%02x ", i % 16 == 0 ? "\r\n" : "", bytes[i]);
    std::printf("\r\n");
}

}  // namespace vantelo::businesslib
