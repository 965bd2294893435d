#pragma once

// Bare peers for the link tests: a HID device on the virtual bus and a TCP server on loopback
// that the test drives byte by byte, so that the link's own behaviour shows without a
// processor in between.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/virtualhidbackend.h"
#include "support/testsupport.h"

namespace vexo::test {

// A device on the virtual bus that records every output report and delivers input reports on
// request.
class RawHidDevice {
  public:
    using Clock = std::chrono::steady_clock;
    struct Written {
        UsbReport report;
        Clock::time_point at;
    };

    RawHidDevice(VirtualHidBackend& bus, std::string path, uint16_t vendor, uint16_t product)
        : bus_(bus), info_{std::move(path), vendor, product} {}
    ~RawHidDevice() { unplug(); }

    bool plug() {
        return bus_.plug(info_, [this](std::span<const uint8_t, 65> r) {
            Written w{{}, Clock::now()};
            std::copy(r.begin(), r.end(), w.report.begin());
            std::lock_guard lock(mutex_);
            written_.push_back(w);
        });
    }
    void unplug() { bus_.unplug(info_.path); }

    // Delivers the report that carries `payload` (length, payload, checksum, zeros after).
    bool deliver(std::span<const uint8_t> payload, bool corruptChecksum = false) {
        UsbReport report{};
        buildUsbReport(payload, report);
        if (corruptChecksum) report[2 + payload.size()] ^= 0x01;
        return deliverRaw(std::span<const uint8_t, 64>(report.data() + 1, 64));
    }
    bool deliverRaw(std::span<const uint8_t, 64> bytes) { return bus_.deliver(info_.path, bytes); }

    std::vector<Written> written() const {
        std::lock_guard lock(mutex_);
        return written_;
    }
    // The payloads of the reports written so far, as hex.
    std::vector<std::string> payloads() const {
        std::vector<std::string> out;
        for (const Written& w : written()) {
            const auto p = usbReportPayload(w.report);
            out.push_back(p ? hex(*p) : "bad report");
        }
        return out;
    }
    const std::string& path() const { return info_.path; }

  private:
    VirtualHidBackend& bus_;
    const HidBackend::DeviceInfo info_;
    mutable std::mutex mutex_;
    std::vector<Written> written_;
};

// A TCP server on 127.0.0.1 with a free port. One connection at a time, driven by the test
// thread: accept, read what arrived, send bytes, close.
class RawTcpPeer {
  public:
    RawTcpPeer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        const int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        ok_ = ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
              ::listen(listen_, 4) == 0;
        socklen_t length = sizeof(a);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~RawTcpPeer() {
        closeClient();
        ::close(listen_);
    }
    RawTcpPeer(const RawTcpPeer&) = delete;
    RawTcpPeer& operator=(const RawTcpPeer&) = delete;

    bool ok() const { return ok_; }
    uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    int accepted() const { return accepted_; }

    // Accepts the next connection; false when none comes by the deadline.
    bool accept(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, int(timeout.count())) <= 0) return false;
        closeClient();
        client_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client_ >= 0) ++accepted_;
        received_.clear();
        return client_ >= 0;
    }
    // Whether a connection is waiting to be accepted now.
    bool connectionWaiting() const {
        pollfd p{listen_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    bool send(std::span<const uint8_t> bytes) {
        return ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    void closeClient() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }

    // Reads until `count` bytes have arrived in all since accept(); returns them all, or fewer
    // when the deadline passes or the console closes the connection.
    const std::vector<uint8_t>& receive(
        size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (received_.size() < count && read(deadline)) {
        }
        return received_;
    }
    // Whether the console closes the connection by the deadline.
    bool waitClosedByConsole(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (read(deadline)) {
        }
        return closed_;
    }

  private:
    bool read(std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || client_ < 0) return false;
        pollfd p{client_, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0) return false;
        std::array<uint8_t, 4096> chunk{};
        const ssize_t n = ::recv(client_, chunk.data(), chunk.size(), 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        received_.insert(received_.end(), chunk.begin(), chunk.begin() + n);
        return true;
    }

    int listen_ = -1;
    int client_ = -1;
    bool ok_ = false;
    bool closed_ = false;
    uint16_t port_ = 0;
    int accepted_ = 0;
    std::vector<uint8_t> received_;
};

// A TCP frame from the processor: A5, len, payload, checksum.
inline std::vector<uint8_t> deviceFrame(std::span<const uint8_t> payload) {
    std::vector<uint8_t> frame(payload.size() + 3);
    buildTcpFrame(kTcpStartFromDevice, payload, frame);
    return frame;
}

}  // namespace vexo::test
