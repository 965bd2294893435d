/*
 * Implements the TCP connection to the processor: a socket owner, a frame sender that never leaves
 * a frame half-written, and WifiClient, which opens connections and records the Wi-Fi link state.
 * connect() makes a non-blocking socket and waits for it against a deadline and a stop eventfd. It
 * then installs the socket as current_ under mutex_, unless USB came up meanwhile. close(),
 * markAlive() and checkNetwork() change wifiState under the same lock and compare the caller's
 * connection with current_, so a stale connection can neither revive nor end a newer one.
 */
#include "link/wificlient.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace vexo {

// The descriptor is closed only here, when the last shared owner lets go; shutdown() alone leaves
// the number allocated.
TcpConnection::~TcpConnection() { ::close(fd_); }

void TcpConnection::shutdown() noexcept { ::shutdown(fd_, SHUT_RDWR); }

SendOutcome sendFrame(const TcpConnection& connection, std::span<const uint8_t> bytes,
                      int stopFd) noexcept {
    // Counts bytes already accepted by the socket; partial sends loop until it reaches the frame
    // size.
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(connection.fd(), bytes.data() + sent, bytes.size() - sent,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // With nothing written yet the caller can retry the whole frame later; once any byte
            // is out the loop must finish this frame. For example, if a 20-byte frame had 8 bytes
            // accepted, the wait below is for the remaining 12.
            if (sent == 0) return SendOutcome::WouldBlock;
            std::array<pollfd, 2> fds = {pollfd{connection.fd(), POLLOUT, 0},
                                         pollfd{stopFd, POLLIN, 0}};
            // A poll interrupted by a signal falls through, and send is simply tried again.
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
                return SendOutcome::Failed;
            }
            // A readable stop fd ends the wait even mid-frame.
            if (fds[1].revents != 0) return SendOutcome::Stopped;
            continue;
        }
        // Any other error, or a send that returned 0, counts as a broken connection.
        return SendOutcome::Failed;
    }
    return SendOutcome::Sent;
}

namespace {

// Waits for a non-blocking connect to finish; true when it succeeded.
bool finishConnect(int fd, std::chrono::milliseconds timeout, int stopFd) {
    // The deadline is fixed once, so retries after EINTR do not stretch the total wait beyond
    // `timeout`.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        std::array<pollfd, 2> fds = {pollfd{fd, POLLOUT, 0}, pollfd{stopFd, POLLIN, 0}};
        const int ready = ::poll(fds.data(), fds.size(), int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout, a poll error or the stop fd fails the attempt; POLLOUT alone does not mean
        // success, so SO_ERROR decides.
        if (ready <= 0 || fds[1].revents != 0) return false;
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return false;
        return error == 0;
    }
}

}  // namespace

bool WifiClient::connect(const WifiSetting& address, std::chrono::milliseconds timeout,
                         int stopFd) {
    // A second connect while connected succeeds without touching the state or the counter.
    if (connection()) return true;
    const auto target = socketAddress(address);
    if (!target) return false;

    // Non-blocking, so that an unreachable address costs `timeout` rather than minutes.
    const int fd =
        ::socket(target->storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Owned from here on, so every early return below closes the socket through the destructor and
    // leaves wifiState unchanged.
    auto connection = std::make_shared<TcpConnection>(fd);
    // Frames are whole commands sent at most every 5 ms: send each at once.
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target->storage), target->length) != 0) {
        // An interrupted connect goes on in the background, like one in progress.
        const bool pending = errno == EINPROGRESS || errno == EINTR;
        if (!pending || !finishConnect(fd, timeout, stopFd)) return false;
    }

    std::lock_guard lock(mutex_);
    // USB wins: a device opened while this attempt ran keeps the Wi-Fi link down.
    if (link_.usbConnected()) return false;
    // The connection and wifiState change together under the lock that markAlive and close also
    // take.
    current_ = std::move(connection);
    connections_.fetch_add(1);
    link_.setWifiState(kWifiConnected);
    return true;
}

void WifiClient::checkNetwork(bool networkAlive) {
    if (networkAlive) return;
    std::lock_guard lock(mutex_);
    // Only a live client is downgraded; returning to state 1 is left to markAlive once traffic
    // flows again.
    if (current_) link_.setWifiState(kWifiNetworkDown);
}

void WifiClient::close() {
    Connection ended;
    {
        std::lock_guard lock(mutex_);
        ended = std::move(current_);
        current_.reset();
        // Set even when no connection existed.
        link_.setWifiState(kWifiDisconnected);
    }
    // Shut down outside the lock so no thread waits on mutex_ during the system call; threads
    // still holding `ended` see their poll or recv return.
    if (ended) ended->shutdown();
}

void WifiClient::close(const Connection& connection) {
    {
        std::lock_guard lock(mutex_);
        // A connection that was already replaced or closed is ignored, so a late error on an old
        // socket cannot end a newer one.
        if (!connection || current_ != connection) return;
        current_.reset();
        link_.setWifiState(kWifiDisconnected);
    }
    connection->shutdown();
}

void WifiClient::markAlive(const Connection& connection) {
    if (link_.wifiState() == kWifiConnected) return;  // nothing to change: no lock per byte
    std::lock_guard lock(mutex_);
    // The unlocked read above only skips work; this locked comparison decides.
    if (connection && current_ == connection) link_.setWifiState(kWifiConnected);
}

WifiClient::Connection WifiClient::connection() const {
    std::lock_guard lock(mutex_);
    return current_;
}

bool WifiClient::isCurrent(const Connection& connection) const {
    std::lock_guard lock(mutex_);
    // A null pointer never counts as current, even while current_ is also null.
    return connection && current_ == connection;
}

}  // namespace vexo
