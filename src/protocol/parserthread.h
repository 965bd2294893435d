#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>

#include "link/linkstate.h"
#include "link/rings.h"
#include "protocol/replyparser.h"

namespace vexo {

// The payload of a received USB report (length byte 1..62 and checksum verified), or nothing.
inline std::optional<std::span<const uint8_t>> slotPayload(const UsbReport& report) {
    return usbReportPayload(report);
}

// The payload of a Wi-Fi receive slot (verified on reception), or nothing when its length
// byte is 0 or above 62.
inline std::optional<std::span<const uint8_t>> slotPayload(const TcpReceiveSlot& slot) {
    const size_t len = slot[0];
    if (len == 0 || len > kReplyMaxPayload) return std::nullopt;
    return std::span<const uint8_t>(slot.data() + 1, len);
}

inline constexpr std::chrono::milliseconds kParserPace{5};

// The parser thread of one transport: takes each frame from its receive ring, hands the
// payload to its ReplyParser, releases the slot, and then keeps the 5 ms pace (at most one
// payload per 5 ms). With nothing to parse it sleeps on the ring's doorbell instead of waking
// every 5 ms; a published frame, a link state change or a stop request wakes it. The Wi-Fi
// parser parses only while the Wi-Fi link is connected: frames received before a disconnection
// wait in the ring for the next connection.
template <typename Ring>
class ParserThread {
  public:
    ParserThread(Ring& ring, ReplyParser& parser, const LinkState& link,
                 std::chrono::microseconds pace = kParserPace)
        : ring_(ring), parser_(parser), link_(link), pace_(pace) {}

    // Starts the thread; a second call does nothing. Any thread (the owner's).
    void start() {
        if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token s) { run(s); });
    }
    // Stops the thread and waits for it; a wait inside the parser (a sent message, a message
    // box) is abandoned. Called by the owner, also from the destructor.
    void stop() {
        if (!thread_.joinable()) return;
        thread_.request_stop();
        thread_.join();
    }
    ~ParserThread() { stop(); }
    ParserThread(const ParserThread&) = delete;
    ParserThread& operator=(const ParserThread&) = delete;

    // How often the thread has woken up (after a wait on its bell or a pace), for measuring.
    uint64_t wakeups() const { return wakeups_.load(std::memory_order_relaxed); }

  private:
    bool mayParse() const { return parser_.transport() == Transport::Usb || link_.wifiConnected(); }

    void run(std::stop_token stop) {
        Doorbell& bell = ring_.readable();
        while (!stop.stop_requested()) {
            const uint32_t ticket = bell.ticket();
            const auto* slot = mayParse() ? ring_.front() : nullptr;
            if (slot == nullptr) {
                bell.wait(ticket, stop);
                wakeups_.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            if (const auto payload = slotPayload(*slot)) parser_.parse(*payload, stop);
            ring_.pop();
            std::this_thread::sleep_for(pace_);
            wakeups_.fetch_add(1, std::memory_order_relaxed);
        }
    }

    Ring& ring_;
    ReplyParser& parser_;
    const LinkState& link_;
    const std::chrono::microseconds pace_;
    std::atomic<uint64_t> wakeups_{0};
    std::jthread thread_;
};

using UsbParserThread = ParserThread<HidReceiveRing>;
using WifiParserThread = ParserThread<TcpReceiveRing>;

}  // namespace vexo
