#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>

#include "link/doorbell.h"
#include "link/linkstate.h"
#include "link/rings.h"
#include "link/wifiaddress.h"
#include "link/wificlient.h"
#include "link/wififirmwareframe.h"

namespace vexo {

// The Wi-Fi TCP link: keeps a TCP connection to the processor up, turns its byte stream into
// frames for TcpReceiveRing, and sends the Wi-Fi firmware frame and the frames of TcpSendRing.
// Only one link is used at a time: no connection is attempted while a USB device is open.
//
// Threads (started once by start(), stopped by stop()):
//  - TcpConnectThread: with USB connected it sleeps 2 s; disconnected, it sleeps 1 s and
//    connects (an attempt takes at most connectTimeout); connected, it asks for the network
//    state and sleeps 300 ms.
//  - TcpReceiveThread: blocks in poll() on the socket (and on the stop signal), feeds every
//    byte to the receive state machine and publishes each verified frame into TcpReceiveRing,
//    waiting for a free slot rather than overwriting one. "Would block" is retried, "network
//    down" and an orderly close by the processor close the client.
//  - TcpSenderThread: sends the pending firmware frame first, otherwise the next ring frame
//    whose length is not 0, one frame per 5 ms; a send error other than "would block" closes
//    the client and loses that frame. Sleeps on the ring's doorbell while there is nothing to
//    send.
// The TCP parser thread belongs to ConsoleCore.
class WifiLink {
  public:
    struct Options {
        // Where to connect. Off unless set: a link never reaches for the processor's real
        // address unless its owner asks for it (WifiSetting::processorDefault()).
        WifiSetting address = WifiSetting::off();
        std::chrono::milliseconds usbConnectedPause{2000};
        std::chrono::milliseconds reconnectPause{1000};
        std::chrono::milliseconds networkCheckPause{300};
        std::chrono::milliseconds connectTimeout{3000};
        std::chrono::milliseconds framePace{5};
        std::chrono::milliseconds wouldBlockPause{10};
        std::chrono::milliseconds receiveErrorPause{5};
        // The network-alive query; networkAlive() when empty.
        std::function<bool()> networkAlive;
    };

    // Registers with `link` for its state changes: construct during set-up, before any link
    // or parser thread runs. Throws std::system_error when no eventfd can be made and
    // std::logic_error when `link` takes no further subscriber.
    WifiLink(LinkState& link, TcpSendRing& send, TcpReceiveRing& receive,
             WifiFirmwareFrame& firmwareFrame, Options options);
    ~WifiLink();
    WifiLink(const WifiLink&) = delete;
    WifiLink& operator=(const WifiLink&) = delete;

    // startWifiLink: starts the connect, receive and sender threads (once; a second call does
    // nothing). The owner's thread.
    void start();
    // Stops and joins the threads (also from the destructor) and closes the connection.
    void stop();

    // Changes where the link connects (an off setting turns it off). A connection to another
    // address is closed, so that the next attempt goes to the new one. Any thread.
    void setAddress(const WifiSetting& address);
    WifiSetting address() const;

    WifiClient& client() noexcept { return client_; }

    // For tests and measurements, any thread: connection attempts made, passes of the connect
    // thread, and how often the link threads have woken up from a wait or a pause.
    uint32_t connectAttempts() const noexcept { return attempts_.load(); }
    uint64_t connectCycles() const noexcept { return cycles_.load(); }
    uint64_t wakeups() const noexcept { return wakeups_.load(std::memory_order_relaxed); }

  private:
    void connectLoop(std::stop_token stop);
    void receiveLoop(std::stop_token stop);
    void sendLoop(std::stop_token stop);
    bool deliver(std::span<const uint8_t> frame, std::stop_token stop);
    void counted() noexcept { wakeups_.fetch_add(1, std::memory_order_relaxed); }

    LinkState& link_;
    TcpSendRing& send_;
    TcpReceiveRing& receive_;
    WifiFirmwareFrame& firmwareFrame_;
    Options options_;  // address: see address_
    WifiClient client_;

    Doorbell stateBell_;  // rung by every LinkState change and by setAddress
    int stopFd_ = -1;     // an eventfd, readable once stop() has begun: ends every poll()

    mutable std::mutex addressMutex_;
    WifiSetting address_;

    std::atomic<uint32_t> attempts_{0};
    std::atomic<uint64_t> cycles_{0};
    std::atomic<uint64_t> wakeups_{0};

    bool started_ = false;  // owner's thread
    std::jthread connect_;
    std::jthread receiver_;
    std::jthread sender_;
};

}  // namespace vexo
