/*
 * Holds a set of channels in one 16-bit mask and lets a range-for visit the members lowest first.
 * The iterator keeps the bits not yet visited. Dereferencing it gives the index of the lowest of
 * those bits, and incrementing it clears that bit. It equals end() once no bits remain. Example:
 * bits 0b1010 yield 1 and then 3.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace vexo {

// A set of output channels as a bitmask (bit n = channel n), iterable in channel order.
class ChannelSet {
  public:
    constexpr ChannelSet() = default;
    constexpr explicit ChannelSet(uint16_t bits) : bits_(bits) {}
    // A channel of 16..31 leaves no bit inside the 16 bits after the cast, so the result is an
    // empty set.
    static constexpr ChannelSet of(int channel) { return ChannelSet(uint16_t(1u << channel)); }

    constexpr uint16_t bits() const { return bits_; }
    constexpr bool contains(int channel) const { return (bits_ >> channel) & 1u; }
    constexpr int size() const { return std::popcount(bits_); }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr bool operator==(const ChannelSet&) const = default;

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = int;

        constexpr iterator() = default;
        constexpr explicit iterator(uint16_t rest) : rest_(rest) {}
        // On end() this is 16, which is not a channel.
        constexpr int operator*() const { return std::countr_zero(rest_); }
        constexpr iterator& operator++() {
            // rest & (rest - 1) clears the lowest set bit: 0b1010 becomes 0b1000.
            rest_ &= uint16_t(rest_ - 1);
            return *this;
        }
        constexpr iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        // Equality compares only the remaining bits, so an iterator whose bits are used up equals
        // end().
        constexpr bool operator==(const iterator&) const = default;

      private:
        uint16_t rest_ = 0;
    };
    constexpr iterator begin() const { return iterator(bits_); }
    constexpr iterator end() const { return iterator(0); }

  private:
    uint16_t bits_ = 0;
};

}  // namespace vexo
