/*
 * Serves the simulated processor over TCP, on a loopback address only and to one console at a
 * time. start() binds and listens, then a thread in run() accepts a connection and hands it to
 * serve(). serve() feeds the received bytes to the frame parser, passes each payload to the
 * processor and sends the answer through the fault injector. A pipe created in start() is the stop
 * signal. stop() writes one byte that is never read, so the pipe stays readable, and the polls in
 * run(), serve(), sendAll() and pause() see it until the thread ends.
 */
#include "sim/simtcpserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "link/frame.h"

namespace vexo::sim {

namespace {

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

void setError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

SimTcpServer::SimTcpServer(SimProcessor& processor, const FaultOptions& faults)
    : processor_(processor), faults_(faults) {}

SimTcpServer::~SimTcpServer() { stop(); }

bool SimTcpServer::isLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

bool SimTcpServer::start(const std::string& host, uint16_t port, std::string* error) {
    if (thread_.joinable()) {
        setError(error, "the server is already running");
        return false;
    }
    if (!isLoopbackHost(host)) {
        setError(error, "refusing to listen on " + host + ": not a loopback address");
        return false;
    }

    sockaddr_storage address{};
    socklen_t length = 0;
    in6_addr v6{};
    // IPv6 text is tried first; otherwise the host is IPv4 text, with localhost mapped to
    // 127.0.0.1.
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        auto& a = reinterpret_cast<sockaddr_in6&>(address);
        a.sin6_family = AF_INET6;
        a.sin6_addr = v6;
        a.sin6_port = htons(port);
        length = sizeof(a);
    } else {
        auto& a = reinterpret_cast<sockaddr_in&>(address);
        a.sin_family = AF_INET;
        inet_pton(AF_INET, host == "localhost" ? "127.0.0.1" : host.c_str(), &a.sin_addr);
        a.sin_port = htons(port);
        length = sizeof(a);
    }

    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        setError(error, systemError("socket"));
        return false;
    }
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) {
        setError(error, systemError(("cannot listen on " + host).c_str()));
        ::close(fd);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof(bound);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    // Read back from the socket so that a request for port 0 reports the port the system picked.
    port_.store(ntohs(bound.ss_family == AF_INET6
                          ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                          : reinterpret_cast<sockaddr_in&>(bound).sin_port));

    std::array<int, 2> wake{};
    if (::pipe2(wake.data(), O_CLOEXEC) != 0) {
        setError(error, systemError("pipe"));
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // The descriptors are stored before the thread starts, so run() sees them.
    thread_ = std::thread([this] { run(); });
    return true;
}

void SimTcpServer::stop() {
    if (!thread_.joinable()) return;
    const uint8_t byte = 1;
    while (::write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
    }
    // Joined before the descriptors are closed, so the thread never polls a closed descriptor;
    // afterwards start() may be called again.
    thread_.join();
    ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
    listenFd_ = wakeRead_ = wakeWrite_ = -1;
}

bool SimTcpServer::stopping() const {
    pollfd wake{wakeRead_, POLLIN, 0};
    return ::poll(&wake, 1, 0) > 0;
}

// Waits `duration`; false when stop() was called meanwhile.
bool SimTcpServer::pause(std::chrono::milliseconds duration) {
    pollfd wake{wakeRead_, POLLIN, 0};
    return ::poll(&wake, 1, int(duration.count())) == 0;
}

void SimTcpServer::run() {
    while (true) {
        std::array<pollfd, 2> fds = {pollfd{wakeRead_, POLLIN, 0}, pollfd{listenFd_, POLLIN, 0}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The wake pipe is checked before the listener, so no connection is accepted after stop().
        if (fds[0].revents != 0) return;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++accepted_;
            serve(client);
            ::close(client);
            // Returns at once when serve() ended because of the stop signal.
            if (stopping()) return;
        }
    }
}

void SimTcpServer::serve(int client) {
    faults_.newConnection();
    // Resetting the parser keeps a partial frame left from an earlier connection from being joined
    // to this connection's bytes.
    parser_.reset();
    clientConnected_.store(true);

    const FaultInjector::SendFrame sendFrame = [&](std::span<const uint8_t> payload, bool corrupt) {
        std::array<uint8_t, kReplyMaxPayload + 3> frame{};
        const size_t n = buildTcpFrame(kTcpStartFromDevice, payload, frame);
        // Adds one to the final byte of the built frame, so the frame goes out damaged.
        if (corrupt) frame[n - 1] = uint8_t(frame[n - 1] + 1);
        return sendAll(client, std::span(frame.data(), n));
    };
    // Fault delays wait through pause(), so stop() cuts them short.
    const FaultInjector::Wait wait = [this](std::chrono::milliseconds d) { return pause(d); };

    bool open = true;
    std::array<uint8_t, 4096> buffer{};
    while (open) {
        std::array<pollfd, 3> fds = {pollfd{wakeRead_, POLLIN, 0}, pollfd{client, POLLIN, 0},
                                     pollfd{listenFd_, POLLIN, 0}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) break;
        // The listener stays in the poll during a connection, so a second console is closed at
        // once rather than left waiting in the backlog.
        if (fds[2].revents & POLLIN) {
            // One console at a time: a second one is turned away.
            const int other = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (other >= 0) {
                ++turnedAway_;
                ::close(other);
            }
        }
        if (fds[1].revents == 0) continue;
        const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the console closed the connection, or it failed

        // The payload callback returns false to stop parsing the rest of the buffer once the
        // connection is to close; bad frames are only counted on the processor.
        parser_.feed(
            std::span(buffer.data(), size_t(n)),
            [&](std::span<const uint8_t> p) {
                const Answer answer = processor_.handle(p, Link::Wifi);
                if (!faults_.sendReplies(answer.replies, sendFrame, wait)) {
                    open = false;
                    return false;
                }
                // The close-after fault or a restart answer ends the connection from this side.
                if (faults_.frameReceived() || answer.restart) {
                    ++closedByServer_;
                    open = false;
                    return false;
                }
                return true;
            },
            [this] { processor_.noteBadFrame(); });
    }
    clientConnected_.store(false);
}

bool SimTcpServer::sendAll(int client, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL keeps a vanished console from raising SIGPIPE, and MSG_DONTWAIT keeps a
        // full socket buffer from blocking past stop().
        const ssize_t n = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes = bytes.subspan(size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The console is not reading: wait for room, or for stop().
            std::array<pollfd, 2> fds = {pollfd{wakeRead_, POLLIN, 0}, pollfd{client, POLLOUT, 0}};
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return false;
            if (fds[0].revents != 0) return false;
            continue;
        }
        // A send of zero bytes or any other error ends the send with false, and the connection
        // with it.
        return false;
    }
    return true;
}

}  // namespace vexo::sim
