#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace vantelo::aldun {

// The newest block of a signal, behind the last 80 values of what came before. A position counts from the start of
// the signal, so it stays true from block to block.
template <class Value, std::size_t limit>
class BlockWindow {
public:
    using Position = std::int64_t;
    static constexpr int kHistory = 80;

    // Gives the place for the next block, which holds no more than the limit.
    std::span<Value> advance(std::size_t count) {
        std::shift_left(values_.begin(), values_.begin() + count_ + kHistory, count_);
        begin_ += count_;
        count_ = count;
        return std::span(values_).subspan(kHistory, count);
    }

    // False for a block above the limit.
    bool put(std::span<const Value> block) {
        if (block.size() > limit) return false;
        std::ranges::copy(block, advance(block.size()).begin());
        return true;
    }

    Position begin() const { return begin_; }
    Position end() const { return begin_ + count_; }
    Value operator[](Position i) const { return values_[i - begin_ + kHistory]; }

    // The mean size of the values that end at the position, truncated.
    std::int64_t mean(Position last, int count) const {
        std::int64_t sum = 0;
        for (Position i = last - count + 1; i <= last; ++i) sum += std::abs((*this)[i]);
        return sum / count;
    }

private:
    std::array<Value, kHistory + limit> values_{};
    Position begin_ = 0;
    Position count_ = 0;
};

}  // namespace vantelo::aldun
