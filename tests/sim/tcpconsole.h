#pragma once

// A plain POSIX client on loopback for the simulator tests: sends the console's frames and
// reads the processor's 0xA5 frames.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "link/frame.h"

namespace vexo::sim::test {

// A plain POSIX client on loopback, reading the processor's 0xA5 frames.
class TcpConsole {
  public:
    using Clock = std::chrono::steady_clock;
    struct Frame {
        std::vector<uint8_t> payload;
        bool checksumOk = false;
    };

    ~TcpConsole() { close(); }

    bool connect(uint16_t port) {
        close();
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        buffered_.clear();
    }

    bool sendBytes(std::span<const uint8_t> data) {
        return ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) == ssize_t(data.size());
    }

    bool sendFrame(const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> frame(payload.size() + 3);
        buildTcpFrame(kTcpStartToDevice, payload, frame);
        return sendBytes(frame);
    }

    // The 518-byte firmware frame carrying a FirmwareBlock payload (253, hi, lo, 512 bytes).
    bool sendFirmwareFrame(const std::vector<uint8_t>& block) {
        std::vector<uint8_t> frame = {0x5A, 0xFF};
        frame.insert(frame.end(), block.begin(), block.end());
        frame.push_back(frameChecksum(block));
        return frame.size() == 518 && sendBytes(frame);
    }

    // The next frame from the processor, or nothing by the deadline or when the connection
    // closes.
    std::optional<Frame> readFrame(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = Clock::now() + timeout;
        while (true) {
            while (!buffered_.empty() && buffered_.front() != kTcpStartFromDevice) {
                buffered_.pop_front();
            }
            if (buffered_.size() >= 2 && buffered_.size() >= size_t(buffered_[1]) + 3) {
                const size_t n = buffered_[1];
                Frame f;
                f.payload.assign(buffered_.begin() + 2, buffered_.begin() + 2 + long(n));
                f.checksumOk = frameChecksum(f.payload) == buffered_[2 + n];
                buffered_.erase(buffered_.begin(), buffered_.begin() + long(n) + 3);
                return f;
            }
            if (!fill(deadline)) return std::nullopt;
        }
    }

    std::vector<std::vector<uint8_t>> readPayloads(size_t count) {
        std::vector<std::vector<uint8_t>> out;
        while (out.size() < count) {
            const auto f = readFrame();
            if (!f || !f->checksumOk) break;
            out.push_back(f->payload);
        }
        return out;
    }

    // Whether the server closes the connection before the deadline (frames still buffered
    // are skipped).
    bool waitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = Clock::now() + timeout;
        while (fill(deadline)) {
        }
        return closed_;
    }

  private:
    // Reads what has arrived; false on the deadline or a closed connection.
    bool fill(Clock::time_point deadline) {
        closed_ = false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0) return false;
        std::array<uint8_t, 4096> chunk{};
        const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        buffered_.insert(buffered_.end(), chunk.begin(), chunk.begin() + n);
        return true;
    }

    int fd_ = -1;
    std::deque<uint8_t> buffered_;
    bool closed_ = false;
};

}  // namespace vexo::sim::test
