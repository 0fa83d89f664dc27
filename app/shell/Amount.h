#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace vantelo {

// Money, in whole fen. It never passes through a floating-point number.
class Amount {
public:
    constexpr Amount() = default;
    static constexpr Amount fromFen(std::int64_t fen) { return Amount(fen); }
    static constexpr Amount fromYuan(std::int64_t yuan) { return Amount(yuan * 100); }

    // Yuan in decimal, such as "12", "12.5" or "-0.10"; further decimals are rounded, a half away from zero.
    static std::optional<Amount> parse(QStringView text);
    // As parse(), with 0 for an absent or unreadable text, so that a missing limit allows nothing.
    static Amount fromText(QStringView text) { return parse(text).value_or(Amount()); }

    constexpr std::int64_t fen() const { return fen_; }
    // "12.50"
    QString text() const;
    // "12.500000"
    QString textWithSixDecimals() const { return text() + "0000"; }

    constexpr auto operator<=>(const Amount&) const = default;
    constexpr Amount operator+(Amount other) const { return Amount(fen_ + other.fen_); }
    constexpr Amount operator-(Amount other) const { return Amount(fen_ - other.fen_); }
    constexpr Amount& operator+=(Amount other) { return *this = *this + other; }

private:
    explicit constexpr Amount(std::int64_t fen) : fen_(fen) {}

    std::int64_t fen_ = 0;
};

}  // namespace vantelo
