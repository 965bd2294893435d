#pragma once

#include <atomic>

namespace vexo {

// A value that one thread writes and another reads, as a copyable std::atomic.
// Loads and stores are sequentially consistent; copying takes a snapshot.
template <typename T>
class Shared {
  public:
    constexpr Shared() noexcept : value_{} {}
    constexpr Shared(T v) noexcept : value_{v} {}  // NOLINT: implicit on purpose, like T
    Shared(const Shared& other) noexcept : value_{other.load()} {}
    Shared& operator=(const Shared& other) noexcept {
        store(other.load());
        return *this;
    }
    Shared& operator=(T v) noexcept {
        store(v);
        return *this;
    }
    operator T() const noexcept { return load(); }  // NOLINT: implicit on purpose

    T load() const noexcept { return value_.load(); }
    void store(T v) noexcept { value_.store(v); }
    T exchange(T v) noexcept { return value_.exchange(v); }

  private:
    std::atomic<T> value_;
};

}  // namespace vexo
