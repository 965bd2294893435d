#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stop_token>

#include "link/doorbell.h"

namespace vexo {

// A fixed ring of N slots between one producer thread and one consumer thread, without a lock.
//
// The producer fills the slot at the write index (claim), then publishes it, which advances
// the write index with release ordering. The consumer sees the slot at the read index (front)
// after an acquire load of the write index and advances the read index (pop) only once it has
// finished with the slot. A ring is empty when both indices are equal, so it holds at most
// N - 1 frames; a full ring refuses a new frame and never overwrites one that was not taken.
//
// Two doorbells go with the ring: `readable` rings on every publish (and on a reset request),
// `writable` rings on every pop. The consumer sleeps on the first while the ring is empty, a
// producer that must not drop a frame sleeps on the second while the ring is full.
//
// The producer role may pass from one thread to another (the send rings are filled by the user
// interface and, during a firmware upgrade, by a parser thread) as long as the two never fill
// at the same time and the hand-over itself synchronises; claim() loads the write index with
// acquire ordering so that a producer sees the slots its predecessor wrote.
template <typename Slot, uint32_t N = 50>
class SpscRing {
    static_assert(N >= 2);

  public:
    static constexpr uint32_t kSlots = N;
    static constexpr uint32_t kCapacity = N - 1;

    // --- Producer side -------------------------------------------------------------------

    // The slot at the write index for the producer to fill, or nullptr when the ring already
    // holds N - 1 frames. Nothing is visible to the consumer before publish().
    Slot* claim() noexcept {
        const uint32_t w = write_.load(std::memory_order_acquire);
        if (next(w) == read_.load(std::memory_order_acquire)) return nullptr;
        return &slots_[w];
    }

    // Hands the slot returned by the last claim() to the consumer and rings `readable`.
    // Only after a successful claim().
    void publish() noexcept {
        write_.store(next(write_.load(std::memory_order_relaxed)), std::memory_order_release);
        readable_.ring();
    }

    // Blocks the producer until a slot is free or `stop` is requested; returns whether a slot
    // is free. For producers that must not drop a frame (the receive side), while the device
    // or the socket buffers what arrives meanwhile.
    bool waitForSpace(std::stop_token stop) {
        for (;;) {
            const uint32_t ticket = writable_.ticket();
            if (!full()) return true;
            if (!writable_.wait(ticket, stop)) return !full();
        }
    }

    // --- Consumer side -------------------------------------------------------------------

    // The slot at the read index, or nullptr when the ring is empty. Carries out a pending
    // reset request first: every frame published before this call is dropped.
    const Slot* front() noexcept {
        if (resetRequested_.exchange(false, std::memory_order_acq_rel)) {
            read_.store(write_.load(std::memory_order_acquire), std::memory_order_release);
            writable_.ring();
            return nullptr;
        }
        const uint32_t r = read_.load(std::memory_order_relaxed);
        if (r == write_.load(std::memory_order_acquire)) return nullptr;
        return &slots_[r];
    }

    // Releases the slot returned by front() to the producer. Only after a non-null front().
    void pop() noexcept {
        read_.store(next(read_.load(std::memory_order_relaxed)), std::memory_order_release);
        writable_.ring();
    }

    // --- Any thread ----------------------------------------------------------------------

    // Asks the consumer to drop every frame queued so far, the next time it looks at the ring.
    // Only the consumer ever writes the read index, so this is safe while both sides run.
    void requestReset() noexcept {
        resetRequested_.store(true, std::memory_order_release);
        readable_.ring();
    }
    bool resetPending() const noexcept { return resetRequested_.load(std::memory_order_acquire); }

    uint32_t readIndex() const noexcept { return read_.load(std::memory_order_acquire); }
    uint32_t writeIndex() const noexcept { return write_.load(std::memory_order_acquire); }
    // Frames published and not yet taken (a snapshot when both sides run).
    uint32_t size() const noexcept { return (writeIndex() + N - readIndex()) % N; }
    bool empty() const noexcept { return size() == 0; }
    bool full() const noexcept { return size() == kCapacity; }

    Doorbell& readable() noexcept { return readable_; }
    Doorbell& writable() noexcept { return writable_; }

  private:
    static constexpr uint32_t next(uint32_t i) noexcept { return i + 1 == N ? 0 : i + 1; }

    std::array<Slot, N> slots_{};
    std::atomic<uint32_t> write_{0};
    std::atomic<uint32_t> read_{0};
    std::atomic<bool> resetRequested_{false};
    Doorbell readable_;
    Doorbell writable_;
};

}  // namespace vexo
