#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "link/linkstate.h"
#include "link/wifiaddress.h"

namespace vexo {

// The socket of one TCP connection to the processor. It is closed when the last thread that
// uses it lets go, so a socket number is never reused while another thread still polls,
// receives or sends on it; shutdown() is how a connection is ended under their feet.
class TcpConnection {
  public:
    explicit TcpConnection(int fd) noexcept : fd_(fd) {}
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    int fd() const noexcept { return fd_; }
    // Ends both directions: a blocked poll or receive on it returns at once. Any thread.
    void shutdown() noexcept;

  private:
    const int fd_;
};

// What became of one send.
enum class SendOutcome {
    Sent,        // the whole frame is in the socket
    WouldBlock,  // the socket took nothing: try the same frame again later
    Failed,      // the connection is broken
    Stopped,     // the link is stopping
};

// Sends the whole of `bytes`. A send the socket refuses at once reports WouldBlock; once part
// of a frame has gone out, the rest follows as soon as the socket takes it, so the processor
// never sees half a frame followed by the next one. `stopFd` (an eventfd) readable ends the
// wait. The TCP sender thread.
SendOutcome sendFrame(const TcpConnection& connection, std::span<const uint8_t> bytes,
                      int stopFd) noexcept;

// The console's TCP client towards the processor and the Wi-Fi link state in LinkState
// (wifiState 0 disconnected, 1 connected, 2 connected but the system reports no live
// network). Every change of wifiState goes through this class under one small lock, so a late
// markAlive on a connection that another thread has just closed can never report a dead link
// as connected.
class WifiClient {
  public:
    using Connection = std::shared_ptr<TcpConnection>;

    explicit WifiClient(LinkState& link) : link_(link) {}
    ~WifiClient() { close(); }
    WifiClient(const WifiClient&) = delete;
    WifiClient& operator=(const WifiClient&) = delete;

    // Connects to `address` unless a connection is up (then succeeds at once). The attempt
    // takes at most `timeout`, or ends early when `stopFd` (an eventfd) becomes readable.
    // Fails, changing nothing, when the address is off or invalid, the connection is refused or
    // does not complete in time, or a USB device was opened meanwhile (only one link at a
    // time). On success wifiState becomes 1. The TCP connect thread.
    bool connect(const WifiSetting& address, std::chrono::milliseconds timeout, int stopFd);

    // With no live network reported, a connected client goes to wifiState 2. The TCP connect
    // thread.
    void checkNetwork(bool networkAlive);

    // Ends the current connection, if any: wifiState 0, the socket shut down (and closed once
    // no thread uses it). Any thread.
    void close();
    // Ends `connection` only if it is still the current one. Any thread.
    void close(const Connection& connection);

    // Something went over `connection`: wifiState back to 1, unless that connection has been
    // closed meanwhile. Any thread.
    void markAlive(const Connection& connection);

    // The current connection, or nullptr while disconnected. Any thread.
    Connection connection() const;
    bool isCurrent(const Connection& connection) const;

    // Connections made so far. Any thread.
    uint32_t connectionsMade() const noexcept { return connections_.load(); }

  private:
    LinkState& link_;
    mutable std::mutex mutex_;  // guards current_ and every write of wifiState
    Connection current_;
    std::atomic<uint32_t> connections_{0};
};

}  // namespace vexo
