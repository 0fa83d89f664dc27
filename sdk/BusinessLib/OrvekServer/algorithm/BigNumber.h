#pragma once

#include "platform/core/Bytes.h"

// Unsigned multi-precision integers: spans of 32-bit digits, least significant first, whose high digits may be zero.
// The result comes first and may be one of the operands. Operands have the result's length unless noted.
namespace vantelo::businesslib {

using Digit = std::uint32_t;
using BigNumber = std::span<Digit>;
using BigNumberView = std::span<const Digit>;

// The longest operand of a division or a modular operation; their work areas are on the stack.
inline constexpr std::size_t kMaxDigits = 128;

// Big-endian. Of too many bytes the last ones count.
void BN_Bin2Bn(BigNumber a, ByteView bytes);
// All digits, big-endian, from the start of the bytes; what is left over becomes zero.
void BN_Bn2bin(std::span<std::uint8_t> bytes, BigNumberView a);

void BN_Assign(BigNumber a, BigNumberView b);
void BN_AssignZero(BigNumber a);
void BN_AssignDigit(BigNumber a, Digit value);
void BN_AssignUint(BigNumber a, std::uint32_t value);
// Makes the digits up to that of the bit 2^k, and leaves the higher ones.
void BN_Assign2Exp(BigNumber a, std::size_t k);

// Each returns the carry, the borrow or the bits shifted out. A shift is by 1 to 31 bits; the bits that enter and
// leave stand at the bottom of a digit for BN_LShift and at its top for BN_RShift.
Digit BN_Add(Digit carry, BigNumber a, BigNumberView b, BigNumberView c);
Digit BN_Sub(Digit borrow, BigNumber a, BigNumberView b, BigNumberView c);
Digit BN_LShift(Digit inBits, BigNumber a, BigNumberView b, unsigned k);
Digit BN_RShift(Digit inBits, BigNumber a, BigNumberView b, unsigned k);

int BN_Cmp(BigNumberView a, BigNumberView b);
std::size_t BN_Digits(BigNumberView a);
unsigned BN_DigitBits(Digit value);
// Counted from the last digit, which is taken to be significant.
std::size_t BN_Bits(BigNumberView a);
std::size_t BN_Bytes(BigNumberView a);

// The low digit of x * y.
Digit MUL(Digit& high, Digit x, Digit y);
// a += v * b, and a = b - v * c; they return the carry and the borrow.
Digit BN_AddMulDigits(BigNumber a, Digit v, BigNumberView b);
Digit BN_SubMul(BigNumber a, BigNumberView b, Digit v, BigNumberView c);
// t += a * b, where t is as long as both together, or for the aligned form as long as each.
void BN_AddMult(BigNumber t, BigNumberView a, BigNumberView b);
void BN_AddMultAligned(BigNumber t, BigNumberView a, BigNumberView b);
// An estimate of the quotient digit of high:low by a divisor that begins with top; never too high.
Digit BN_QuotientTest(Digit high, Digit low, Digit top);

// These are false, and change nothing, for a zero divisor or modulus or one above kMaxDigits.
// q (as long as r, or empty) = r div d, and r = r mod d.
[[nodiscard]] bool BN_Div(BigNumber q, BigNumber r, BigNumberView d);
[[nodiscard]] bool BN_Mod(BigNumber r, BigNumberView d);
[[nodiscard]] bool BN_ModMult(BigNumber a, BigNumberView b, BigNumberView c, BigNumberView d);
// The exponent has any length.
[[nodiscard]] bool BN_ModExp(BigNumber a, BigNumberView b, BigNumberView e, BigNumberView m);
// a = 1 / b mod c; also false when there is no such number.
[[nodiscard]] bool BN_ModInv(BigNumber a, BigNumberView b, BigNumberView c);
// False only above kMaxDigits.
[[nodiscard]] bool BN_Gcd(BigNumber a, BigNumberView b, BigNumberView c);

// Prints a hexadecimal dump, sixteen bytes to a line.
void PrintFormat(ByteView bytes);

}  // namespace vantelo::businesslib
