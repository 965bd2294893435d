#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "link/doorbell.h"
#include "link/hidbackend.h"
#include "link/linkstate.h"
#include "link/rings.h"
#include "protocol/consolehost.h"

namespace vexo {

// The USB HID link: finds the processor among the HID interfaces, opens it, moves 65-byte
// reports between it and the two USB rings on threads of its own, and notices its removal.
//
// Threads (started once by start(), stopped by stop()):
//  - DeviceSearchThread: while neither link is connected, runs search passes (about 10 ms per
//    interface, at least 100 ms between passes); opens vendor 1166 with product 22372 (normal)
//    or 22607 (firmware-upgrade mode); any other product of that vendor shows "USBD_PID_FS"
//    and then closes the window. Sleeps on the link state while a link is up.
//  - HidReaderThread: reads 64-byte reports with a timeout and stores them, with report number
//    0 in front, into HidReceiveRing, waiting for a free slot rather than overwriting one.
//  - HidWriterThread: hands one report per 5 ms from HidSendRing to the completion thread
//    while a device is open and no write is in progress; sleeps on the ring while it is empty.
//  - WriteCompletionThread: performs the device write of the report handed over (a copy, so
//    the ring slot is free at once) and clears writeBusy when it is done.
// The platform gives no removal notification on this path: a failed read or write on the open
// device stands for its removal and posts ConsoleMessage::UsbRemoved with the connection
// serial, so that the window runs the removal handler (ConsoleCore::handleUsbRemoved), which
// calls closeUsbDevice. The search then finds the next device by itself.
class UsbLink {
  public:
    static constexpr uint16_t kVendorId = 1166;
    static constexpr uint16_t kProductNormal = 22372;
    static constexpr uint16_t kProductUpgrade = 22607;

    struct Options {
        std::chrono::milliseconds interfacePause{10};  // before looking at each interface
        std::chrono::milliseconds passGap{100};        // between passes that found nothing
        std::chrono::milliseconds readTimeout{250};    // longest a read blocks (stop latency)
        std::chrono::milliseconds writePace{5};        // one report per this period at most
    };

    // Registers with `link` for its state changes: construct during set-up, before any link
    // or parser thread runs. Throws std::logic_error when `link` takes no further subscriber.
    UsbLink(HidBackend& backend, LinkState& link, HidSendRing& send, HidReceiveRing& receive,
            ConsoleHost& host, Options options);
    UsbLink(HidBackend& backend, LinkState& link, HidSendRing& send, HidReceiveRing& receive,
            ConsoleHost& host)
        : UsbLink(backend, link, send, receive, host, Options{}) {}
    ~UsbLink();
    UsbLink(const UsbLink&) = delete;
    UsbLink& operator=(const UsbLink&) = delete;

    // startUsbLink: starts the completion, reader, writer and search threads (once; a second
    // call does nothing). The owner's thread.
    void start();
    // Stops and joins the threads (also from the destructor) and closes the device.
    void stop();

    // Closes the open device (it is released once the reader and the completion thread have
    // let go of it) and clears usbConnected. The removal handler calls it on the user-interface
    // thread; any thread may.
    void closeUsbDevice();

    // The path of the open device; empty while none is open. Any thread.
    std::string devicePath() const;

    // For tests and measurements, any thread: search passes begun, and how often the link
    // threads have woken up from a wait or a pause.
    uint64_t searchPasses() const noexcept { return passes_.load(std::memory_order_relaxed); }
    uint64_t wakeups() const noexcept { return wakeups_.load(std::memory_order_relaxed); }

  private:
    // One opened device. The reader, the completion thread and the link share it; the device
    // closes when the last of them lets go.
    struct Connection {
        Connection(std::unique_ptr<HidBackend::Device> d, uint32_t s)
            : device(std::move(d)), serial(s) {}
        const std::unique_ptr<HidBackend::Device> device;
        const uint32_t serial;
        std::atomic<bool> failed{false};  // removal reported; no more I/O on it
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    void searchLoop(std::stop_token stop);
    bool searchPass(std::stop_token stop);
    bool openDevice(const HidBackend::DeviceInfo& info);
    void foreignDevice();
    void readLoop(std::stop_token stop);
    void writeLoop(std::stop_token stop);
    void completionLoop(std::stop_token stop);

    // The open device while usbConnected is set and it has not failed; nullptr otherwise.
    ConnectionPtr usable() const;
    bool isCurrent(const ConnectionPtr& connection) const;
    void reportFailure(Connection& connection);
    void counted() noexcept { wakeups_.fetch_add(1, std::memory_order_relaxed); }

    HidBackend& backend_;
    LinkState& link_;
    HidSendRing& send_;
    HidReceiveRing& receive_;
    ConsoleHost& host_;
    const Options options_;

    Doorbell stateBell_;  // rung by every LinkState change

    mutable std::mutex mutex_;  // guards current_ and devicePath_
    ConnectionPtr current_;
    std::string devicePath_;

    // The report handed from the writer to the completion thread. The writer fills both while
    // writeBusy_ is clear and then sets it; the completion thread uses them while it is set
    // and clears it when the write is done.
    std::atomic<bool> writeBusy_{false};
    Doorbell writeStart_;
    UsbReport pendingReport_{};
    ConnectionPtr pendingConnection_;

    std::atomic<bool> foreignNoticeShown_{false};
    std::atomic<uint64_t> passes_{0};
    std::atomic<uint64_t> wakeups_{0};

    bool started_ = false;  // owner's thread
    std::jthread notice_;   // shows the foreign-device notice; started by the search thread
    std::jthread completion_;
    std::jthread reader_;
    std::jthread writer_;
    std::jthread search_;
};

}  // namespace vexo
