#pragma once

#include <atomic>
#include <cstdint>
#include <stop_token>

namespace vexo {

// Wakes a thread that has nothing to do until something changes: a frame published into its
// ring, a link state change or a stop request. A sleeper takes a ticket, looks at the state it
// cares about and, finding nothing to do, waits for any ring() after its ticket. No ring() can
// be lost between the look and the wait, and an idle sleeper costs no wake-up at all.
class Doorbell {
  public:
    // The current sequence number; take it before looking at the state. Any thread.
    uint32_t ticket() const noexcept { return seq_.load(std::memory_order_acquire); }

    // Wakes every thread waiting on this bell. Any thread; never blocks.
    void ring() noexcept {
        seq_.fetch_add(1, std::memory_order_acq_rel);
        seq_.notify_all();
    }

    // Blocks until ring() has been called after `ticket` was taken or `stop` is requested.
    // Returns false when it returned because of the stop request. Any thread.
    bool wait(uint32_t ticket, std::stop_token stop) {
        std::stop_callback wakeOnStop(stop, [this] { ring(); });
        while (seq_.load(std::memory_order_acquire) == ticket) {
            if (stop.stop_requested()) return false;
            seq_.wait(ticket, std::memory_order_acquire);
        }
        return !stop.stop_requested();
    }

  private:
    std::atomic<uint32_t> seq_{0};
};

}  // namespace vexo
