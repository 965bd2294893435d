/*
 * The test sets eqUser, eqUser2 and version, then calls start(); run() loops over the transport's
 * send ring, serving at most one frame per pass, and answer() turns each command into reply
 * payloads pushed through reply(). Reads stream the images out in fixed-size packets, while write
 * chunks patch them in place under the mutex, so images() gives the test a copy no write is half
 * applied to. stop(), also called by the destructor, requests stop on the jthread and joins it;
 * each ring wait takes the stop token, so a thread blocked on a full or empty ring can return.
 */
#pragma once

// A scripted processor on one transport, in its own thread: it takes the console's frames from
// the send ring (playing the writer thread and the device), answers as the processor does, and
// feeds its answers into the receive ring (playing the reader thread). Every command it takes
// goes into the EventLog as "cmd" and the first bytes of its payload.

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "protocol/consolecore.h"
#include "protocol/readbackbuffer.h"
#include "support/testsupport.h"
#include "testhost.h"

namespace vexo::test {

class ScriptedProcessor {
  public:
    ScriptedProcessor(ConsoleCore& core, Transport transport, EventLog& log)
        : core_(core), transport_(transport), log_(log) {
        // Thirteen characters are copied; the last of the 14 version bytes stays zero.
        const char* v = "V4A_DSP_1.0.3";
        std::copy(v, v + 13, version.begin());
    }
    ~ScriptedProcessor() { stop(); }

    // The processor's state. Set before start(); read through images() while it runs.
    EqUserImage eqUser{};
    EqUser2Image eqUser2{};
    std::array<uint8_t, 14> version{};

    void start() {
        thread_ = std::jthread([this](std::stop_token s) { run(s); });
    }
    void stop() {
        if (thread_.joinable()) {
            thread_.request_stop();
            thread_.join();
        }
    }

    // Copies both images under the lock shared with the write-chunk handler.
    std::pair<EqUserImage, EqUser2Image> images() const {
        std::lock_guard lock(mutex_);
        return {eqUser, eqUser2};
    }

    // Sends a payload of its own (an unsolicited message).
    void reply(std::span<const uint8_t> payload, std::stop_token stop = {}) {
        if (transport_ == Transport::Usb) {
            HidReceiveRing& ring = core_.hidReceiveRing();
            if (!ring.waitForSpace(stop)) return;
            buildUsbReport(payload, *ring.claim());
            ring.publish();
        } else {
            TcpReceiveRing& ring = core_.tcpReceiveRing();
            if (!ring.waitForSpace(stop)) return;
            TcpReceiveSlot& slot = *ring.claim();
            // Wi-Fi slots hold a length byte at 0 and the payload from byte 1.
            slot[0] = uint8_t(payload.size());
            std::copy(payload.begin(), payload.end(), slot.begin() + 1);
            ring.publish();
        }
    }

  private:
    void run(std::stop_token stop) {
        // The stop check sits between frames, because serve() returns after one frame or one wait.
        while (!stop.stop_requested()) {
            if (transport_ == Transport::Usb) {
                serve(core_.hidSendRing(), stop,
                      [](const UsbReport& r) { return usbReportPayload(r); });
            } else {
                serve(core_.tcpSendRing(), stop,
                      [](const TcpSendSlot& s) -> std::optional<std::span<const uint8_t>> {
                          // Frames shorter than 4 bytes or not starting with kTcpStartToDevice
                          // yield no payload; otherwise byte 1 is the payload length and the
                          // payload starts at byte 2.
                          if (s.length < 4 || s.bytes[0] != kTcpStartToDevice) return {};
                          return std::span<const uint8_t>(s.bytes.data() + 2, s.bytes[1]);
                      });
            }
        }
    }

    template <typename Ring, typename PayloadOf>
    void serve(Ring& ring, std::stop_token stop, PayloadOf payloadOf) {
        // The ticket is read before front() is checked, so the wait is keyed to the state in which
        // the ring was seen empty.
        const uint32_t ticket = ring.readable().ticket();
        const auto* slot = ring.front();
        if (slot == nullptr) {
            ring.readable().wait(ticket, stop);
            return;
        }
        std::vector<uint8_t> payload;
        // Copied out before pop(), since the span points into the slot that pop() releases.
        if (const auto p = payloadOf(*slot)) payload.assign(p->begin(), p->end());
        ring.pop();
        // A frame with no payload is consumed without an answer or a log entry.
        if (!payload.empty()) answer(payload, stop);
    }

    void answer(const std::vector<uint8_t>& p, std::stop_token stop) {
        // At most the first four payload bytes go into the log line, which is what the tests match
        // on.
        log_.add("cmd " + hex(std::span(p).first(std::min<size_t>(p.size(), 4))));
        switch (p[0]) {
            case 1: {  // DeviceInfoRequest
                // Same layout as deviceInfo in the reply tests: save slot 2, version at 3, then
                // source 3, slot 4 and configuration 0x41.
                std::array<uint8_t, 20> r{1, 20, 2};
                std::copy(version.begin(), version.end(), r.begin() + 3);
                r[17] = 3;  // source
                r[18] = 4;  // current slot
                r[19] = 0x41;
                reply(r, stop);
                break;
            }
            case 15: {  // ReadEqUserRequest
                // Packet i carries eqUserPacketSize(i) bytes from offset 32 * i; the lock covers
                // only the copy, so images() is not held up while reply() waits for ring space.
                for (int i = 0; i < kEqUserPackets && !stop.stop_requested(); ++i) {
                    std::array<uint8_t, 2 + kEqUserPacketBytes> r{4, uint8_t(i)};
                    const size_t n = eqUserPacketSize(i);
                    {
                        std::lock_guard lock(mutex_);
                        std::copy_n(eqUser.begin() + ptrdiff_t(32 * i), n, r.begin() + 2);
                    }
                    reply(std::span(r).first(2 + n), stop);
                }
                break;
            }
            case 19: {  // ReadEqUser2Request
                for (int i = 0; i < kEqUser2Packets && !stop.stop_requested(); ++i) {
                    // The array fits a full packet; first(2 + n) trims the shorter final packet.
                    std::array<uint8_t, 2 + kEqUser2PacketBytes> r{14, uint8_t(i)};
                    const size_t n = eqUser2PacketSize(i);
                    {
                        std::lock_guard lock(mutex_);
                        std::copy_n(eqUser2.begin() + ptrdiff_t(56 * i), n, r.begin() + 2);
                    }
                    reply(std::span(r).first(2 + n), stop);
                }
                break;
            }
            case 17:
            case 22: {  // WriteEqUserChunk, WriteEqUser2Chunk
                // Offset is big-endian in bytes 1 and 2, length in byte 3, data from byte 4: frame
                // 11 00 37 38 writes 0x38 = 56 bytes at offset 0x37 = 55 of eqUser.
                const size_t offset = size_t(p[1]) << 8 | p[2];
                const size_t n = p[3];
                std::lock_guard lock(mutex_);
                std::span<uint8_t> image =
                    p[0] == 17 ? std::span<uint8_t>(eqUser) : std::span<uint8_t>(eqUser2);
                // A chunk running past the image, or claiming more bytes than the frame holds, is
                // dropped whole.
                if (offset + n <= image.size() && p.size() >= 4 + n) {
                    std::copy_n(p.begin() + 4, n, image.begin() + ptrdiff_t(offset));
                }
                break;
            }
            default:
                break;
        }
    }

    ConsoleCore& core_;
    const Transport transport_;
    EventLog& log_;
    mutable std::mutex mutex_;  // the images, between this thread and the test
    std::jthread thread_;
};

}  // namespace vexo::test
