#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vexo {

// A byte text that one thread writes and another reads (version texts, names): N atomic
// bytes. Each byte is race-free; a reader that overlaps a writer may see a mix of the old and
// the new text, which the next read corrects, as with the processor's own repeated reports.
template <size_t N>
class AtomicBytes {
  public:
    static constexpr size_t kSize = N;

    // Stores `src` and zero-fills the rest; bytes beyond N are ignored. Any thread.
    void store(std::span<const uint8_t> src) noexcept {
        const size_t n = std::min(src.size(), N);
        for (size_t i = 0; i < N; ++i) {
            bytes_[i].store(i < n ? src[i] : uint8_t(0), std::memory_order_relaxed);
        }
    }
    // Copies min(N, dst.size()) bytes into `dst`. Any thread.
    void load(std::span<uint8_t> dst) const noexcept {
        const size_t n = std::min(dst.size(), N);
        for (size_t i = 0; i < n; ++i) dst[i] = bytes_[i].load(std::memory_order_relaxed);
    }
    std::array<uint8_t, N> snapshot() const noexcept {
        std::array<uint8_t, N> out{};
        load(out);
        return out;
    }

  private:
    std::array<std::atomic<uint8_t>, N> bytes_{};
};

}  // namespace vexo
