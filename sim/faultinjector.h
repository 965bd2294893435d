#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vexo::sim {

// Faults a transport of the simulator can put on its link, for tests and for anyone trying
// the console against a bad connection. Drop and corrupt draw from a generator seeded with
// `seed`, so a run can be repeated frame for frame.
struct FaultOptions {
    double dropFraction = 0.0;     // of the frames the processor sends, 0..1
    double corruptFraction = 0.0;  // of the frames sent, with a wrong checksum, 0..1
    bool silent = false;           // receive and act on commands, send nothing
    uint32_t closeAfter = 0;       // close the connection after answering this many frames; 0 never
    std::chrono::milliseconds pace{0};  // gap between the frames of one answer; 0 back to back
    uint64_t seed = 1;
};

// Applies FaultOptions on one transport. sendReplies, frameReceived and newConnection are
// called by the transport's own thread only; setSilent and the counters from any thread.
class FaultInjector {
  public:
    using SendFrame = std::function<bool(std::span<const uint8_t> payload, bool corrupt)>;
    using Wait = std::function<bool(std::chrono::milliseconds)>;

    explicit FaultInjector(const FaultOptions& options);

    // Sends `replies` in order through `send` (which frames the payload, with a wrong
    // checksum when `corrupt`), leaving out the dropped ones and all of them while silent,
    // and calls `wait` for the pace between two replies. Returns false as soon as `send` or
    // `wait` does (the connection failed or the transport is stopping).
    bool sendReplies(const std::vector<std::vector<uint8_t>>& replies, const SendFrame& send,
                     const Wait& wait);

    // Counts one frame received and answered; returns true when the connection must now close.
    bool frameReceived();
    // Starts the close-after count again for a new connection.
    void newConnection();

    void setSilent(bool silent) { silent_.store(silent); }
    bool silent() const { return silent_.load(); }

    uint64_t framesSent() const { return sent_.load(); }
    uint64_t framesDropped() const { return dropped_.load(); }
    uint64_t framesCorrupted() const { return corrupted_.load(); }

  private:
    // A uniform draw in [0, 1) from splitmix64, the same on every platform.
    double draw();

    const FaultOptions options_;
    uint64_t rngState_;
    uint32_t framesThisConnection_ = 0;
    std::atomic<bool> silent_;
    std::atomic<uint64_t> sent_{0};
    std::atomic<uint64_t> dropped_{0};
    std::atomic<uint64_t> corrupted_{0};
};

}  // namespace vexo::sim
