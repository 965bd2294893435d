/*
 * Runs the Wi-Fi link as three threads around one WifiClient. The connect thread chooses from the
 * address, the USB state and wifiState whether to wait, pause, connect or check the network. The
 * receive thread polls the current connection, feeds its bytes to a frame assembler and publishes
 * each frame into the receive ring. The sender thread sends the firmware frame before ring frames.
 * Waits use doorbells, stop tokens or poll on stopFd_, which stop() makes readable so that blocked
 * polls end before the threads are joined.
 */
#include "link/wifilink.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "link/netalive.h"
#include "link/stopsleep.h"
#include "link/tcpframeassembler.h"
#include "link/threadname.h"

namespace vexo {

WifiLink::WifiLink(LinkState& link, TcpSendRing& send, TcpReceiveRing& receive,
                   WifiFirmwareFrame& firmwareFrame, Options options)
    : link_(link),
      send_(send),
      receive_(receive),
      firmwareFrame_(firmwareFrame),
      options_(std::move(options)),
      client_(link),
      address_(options_.address) {
    if (!options_.networkAlive) options_.networkAlive = [] { return networkAlive(); };
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    // A throwing constructor runs no destructor, so the eventfd is closed here by hand.
    if (!link_.subscribe(stateBell_)) {
        ::close(stopFd_);
        throw std::logic_error("WifiLink: the link state takes no further subscriber");
    }
}

WifiLink::~WifiLink() {
    stop();
    ::close(stopFd_);
}

void WifiLink::start() {
    // started_ stays true after stop(), so a later start() does nothing.
    if (started_) return;
    started_ = true;
    connect_ = std::jthread([this](std::stop_token s) { connectLoop(s); });
    receiver_ = std::jthread([this](std::stop_token s) { receiveLoop(s); });
    sender_ = std::jthread([this](std::stop_token s) { sendLoop(s); });
}

void WifiLink::stop() {
    if (!connect_.joinable() && !receiver_.joinable() && !sender_.joinable()) return;
    // Stop tokens wake doorbell waits and pauses; the eventfd write wakes polls. The counter is
    // never read, so it stays readable and every later poll returns at once.
    for (std::jthread* t : {&connect_, &receiver_, &sender_}) t->request_stop();
    const uint64_t one = 1;
    while (::write(stopFd_, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
    for (std::jthread* t : {&connect_, &receiver_, &sender_}) {
        if (t->joinable()) t->join();
    }
    // Closed after the join, so no thread can install or use a connection afterwards.
    client_.close();
}

void WifiLink::setAddress(const WifiSetting& address) {
    bool changed = false;
    {
        std::lock_guard lock(addressMutex_);
        changed = !(address_ == address);
        address_ = address;
    }
    // An unchanged address keeps its connection; the bell still rings so a waiting connect thread
    // reads the setting again.
    if (changed) client_.close();
    stateBell_.ring();
}

WifiSetting WifiLink::address() const {
    std::lock_guard lock(addressMutex_);
    return address_;
}

// --- TcpConnectThread --------------------------------------------------------------------

void WifiLink::connectLoop(std::stop_token stop) {
    nameThisThread("vexo-tcp-conn");
    while (!stop.stop_requested()) {
        cycles_.fetch_add(1);
        // Taken before the address is read, so a setAddress between the check and the wait still
        // wakes this thread.
        const uint32_t ticket = stateBell_.ticket();
        if (!address().enabled) {
            stateBell_.wait(ticket, stop);
            counted();
            continue;
        }
        if (link_.usbConnected()) {
            sleepFor(options_.usbConnectedPause, stop);
            counted();
            continue;
        }
        if (link_.wifiState() == kWifiDisconnected) {
            if (!sleepFor(options_.reconnectPause, stop)) break;
            counted();
            // The USB link may have come up during the pause: no attempt while it is.
            if (link_.usbConnected()) continue;
            attempts_.fetch_add(1);
            // The result is not needed: success shows up as wifiState 1 on the next pass.
            client_.connect(address(), options_.connectTimeout, stopFd_);
            continue;
        }
        // Reached with wifiState 1 or 2.
        client_.checkNetwork(options_.networkAlive());
        sleepFor(options_.networkCheckPause, stop);
        counted();
    }
}

// --- TcpReceiveThread --------------------------------------------------------------------

// Publishes one verified frame (length byte and payload), waiting for a free slot. Returns
// false when the link stops meanwhile.
bool WifiLink::deliver(std::span<const uint8_t> frame, std::stop_token stop) {
    // Waits for a free slot rather than overwriting one; a null claim is treated like a stop.
    if (!receive_.waitForSpace(stop)) return false;
    TcpReceiveSlot* slot = receive_.claim();
    if (slot == nullptr) return false;
    std::copy(frame.begin(), frame.end(), slot->begin());
    receive_.publish();
    return true;
}

void WifiLink::receiveLoop(std::stop_token stop) {
    nameThisThread("vexo-tcp-recv");
    // The state machine lives as long as the thread: as on the wire, a frame cut short by a
    // reconnection is completed by the next bytes and then normally fails its checksum.
    TcpFrameAssembler assembler;
    std::array<uint8_t, 2048> buffer{};
    while (!stop.stop_requested()) {
        const uint32_t ticket = stateBell_.ticket();
        // Holding the shared pointer keeps the descriptor open while this thread polls, even after
        // another thread closes the client.
        const WifiClient::Connection connection = client_.connection();
        if (!connection) {
            stateBell_.wait(ticket, stop);
            counted();
            continue;
        }
        std::array<pollfd, 2> fds = {pollfd{connection->fd(), POLLIN, 0},
                                     pollfd{stopFd_, POLLIN, 0}};
        const int ready = ::poll(fds.data(), fds.size(), -1);
        counted();
        if (ready < 0) {
            if (errno != EINTR) sleepFor(options_.receiveErrorPause, stop);
            continue;
        }
        if (fds[1].revents != 0) break;
        const ssize_t n = ::recv(connection->fd(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) {
            if (!client_.isCurrent(connection)) continue;  // closed meanwhile: bytes dropped
            for (const uint8_t byte : std::span(buffer.data(), size_t(n))) {
                // deliver fails only when no slot can be had, which ends the thread.
                if (assembler.feed(byte) && !deliver(assembler.frameBytes(), stop)) return;
            }
            // Called once per received chunk, not per frame.
            client_.markAlive(connection);
            continue;
        }
        if (n == 0) {
            // The processor closed the connection (or another thread shut it down).
            client_.close(connection);
            continue;
        }
        switch (errno) {
            case EINTR:
                break;
            case EAGAIN:
#if EWOULDBLOCK != EAGAIN
            case EWOULDBLOCK:
#endif
                sleepFor(options_.wouldBlockPause, stop);
                break;
            case ENETDOWN:
                client_.close(connection);
                sleepFor(options_.receiveErrorPause, stop);
                break;
            default:
                // Other errors are retried without closing; a broken connection is found by
                // the next failed send or by the orderly close that follows a reset.
                sleepFor(options_.receiveErrorPause, stop);
                break;
        }
    }
}

// --- TcpSenderThread ---------------------------------------------------------------------

void WifiLink::sendLoop(std::stop_token stop) {
    nameThisThread("vexo-tcp-send");
    Doorbell& bell = send_.readable();  // rung by sendCommand, LinkState and the firmware frame
    while (!stop.stop_requested()) {
        // Taken before the connection and queues are checked, so a ring in between still ends the
        // wait.
        const uint32_t ticket = bell.ticket();
        const WifiClient::Connection connection = client_.connection();
        if (!connection) {
            bell.wait(ticket, stop);
            counted();
            continue;
        }

        // The firmware frame always goes before ring frames.
        if (const WifiFirmwareFrame::Bytes* frame = firmwareFrame_.takePending()) {
            const SendOutcome outcome = sendFrame(*connection, *frame, stopFd_);
            // The buffer goes back before the outcome is examined, so it is never left in Sending
            // on Stopped or Failed.
            firmwareFrame_.finishSend(outcome == SendOutcome::WouldBlock);
            if (outcome == SendOutcome::Stopped) return;
            if (outcome == SendOutcome::WouldBlock) {
                sleepFor(options_.wouldBlockPause, stop);
                counted();
                continue;
            }
            if (outcome == SendOutcome::Sent) {
                client_.markAlive(connection);
            } else {
                client_.close(connection);  // the frame is lost
            }
            // Paces frames one framePace apart.
            sleepFor(options_.framePace, stop);
            counted();
            continue;
        }

        const TcpSendSlot* slot = send_.front();
        if (slot == nullptr) {
            bell.wait(ticket, stop);
            counted();
            continue;
        }
        // A zero-length slot is popped without sending anything.
        if (slot->length != 0) {
            // The length is clamped to the slot's buffer size.
            const size_t length = std::min<size_t>(slot->length, slot->bytes.size());
            const SendOutcome outcome =
                sendFrame(*connection, std::span(slot->bytes).first(length), stopFd_);
            if (outcome == SendOutcome::Stopped) return;
            if (outcome == SendOutcome::WouldBlock) {
                sleepFor(options_.wouldBlockPause, stop);  // the same slot again
                counted();
                continue;
            }
            if (outcome == SendOutcome::Sent) {
                client_.markAlive(connection);
            } else {
                client_.close(connection);  // the frame is lost; the next ones wait
            }
        }
        // Reached after Sent or Failed; a failed frame is dropped here.
        send_.pop();
        sleepFor(options_.framePace, stop);
        counted();
    }
}

}  // namespace vexo
