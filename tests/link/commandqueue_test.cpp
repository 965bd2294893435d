/*
 * Tests how CommandQueue frames a payload and routes it into the USB report ring or the TCP send
 * ring, depending on LinkState. A USB report carries report number 0, length, payload and
 * checksum; a TCP frame carries 0x5A, length, payload and checksum, len + 3 bytes in all. The
 * queue refuses empty payloads, payloads too long for the chosen transport, low command codes
 * during an upgrade, and anything when the chosen ring is full, and says which through SendResult.
 * The last test runs two producer threads against one consumer to show that concurrent sendCommand
 * calls never share a slot.
 */
#include "link/commandqueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <thread>
#include <vector>

#include "support/testsupport.h"

namespace vexo {
namespace {

using test::bytes;
using test::hex;

// queue is declared last, so the link and both rings it takes by reference are constructed before
// it.
struct Queues {
    LinkState link;
    HidSendRing usb;
    TcpSendRing tcp;
    CommandQueue queue{link, usb, tcp};

    // Copies the first n bytes of the oldest USB report and pops it; an empty ring gives an empty
    // vector. n must not exceed the report size.
    std::vector<uint8_t> takeUsb(size_t n) {
        const UsbReport* r = usb.front();
        if (r == nullptr) return {};
        std::vector<uint8_t> out(r->begin(), r->begin() + ptrdiff_t(n));
        usb.pop();
        return out;
    }
    // Copies only the slot's recorded length, not the whole slot, then pops.
    std::vector<uint8_t> takeTcp() {
        const TcpSendSlot* s = tcp.front();
        if (s == nullptr) return {};
        std::vector<uint8_t> out(s->bytes.begin(), s->bytes.begin() + s->length);
        tcp.pop();
        return out;
    }
};

TEST(SendCommand, FramesForTheConnectedTransport) {
    Queues q;
    // USB: report number, length, payload, checksum; the 60 bytes after it are not touched.
    q.link.setUsbConnected(true);
    // The claimed slot is not published, so sendCommand writes into this same slot, and the 0xEE
    // filler shows which bytes it left alone.
    q.usb.claim()->fill(0xEE);  // what the slot held before
    ASSERT_EQ(q.queue.sendCommand(bytes("01 14")), SendResult::Queued);
    const UsbReport report = *q.usb.front();
    // 0x02 is the payload length and 0x15 the checksum over 01 14.
    EXPECT_EQ(hex(std::span(report).first(5)), "00 02 01 14 15");
    EXPECT_TRUE(std::all_of(report.begin() + 5, report.end(), [](uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(q.tcp.empty());

    // Wi-Fi (and no link at all): exactly len + 3 bytes into the TCP ring.
    for (int wifi : {kWifiConnected, kWifiDisconnected}) {
        // Without USB the queue uses TCP whether Wi-Fi is connected or not.
        q.link.setUsbConnected(false);
        q.link.setWifiState(wifi);
        ASSERT_EQ(q.queue.sendCommand(bytes("01 14")), SendResult::Queued);
        EXPECT_EQ(hex(q.takeTcp()), "5A 02 01 14 15") << "wifiState " << wifi;
    }
}

TEST(SendCommand, UpgradeDropsCodesUpTo28AndPassesTheRest) {
    // During an upgrade, command codes 1 to 28 are dropped and 29 upward pass, on either
    // transport.
    const std::map<uint8_t, SendResult> cases = {
        {1, SendResult::DroppedByUpgrade}, {28, SendResult::DroppedByUpgrade},
        {29, SendResult::Queued},          {252, SendResult::Queued},
        {253, SendResult::Queued},         {255, SendResult::Queued},
    };
    for (bool usb : {true, false}) {
        for (const auto& [code, expected] : cases) {
            Queues q;
            q.link.setUsbConnected(usb);
            q.link.setUpgradeActive(true);
            const std::array<uint8_t, 1> payload{code};
            EXPECT_EQ(q.queue.sendCommand(payload), expected) << int(code) << " usb " << usb;
            const bool queued = expected == SendResult::Queued;
            // A dropped command must also leave its ring empty, not just report the drop.
            EXPECT_EQ((usb ? q.usb.size() : q.tcp.size()), queued ? 1u : 0u) << int(code);
        }
    }
}

TEST(SendCommand, OverLongCommandsAreRefusedPerTransport) {
    struct Case {
        bool usb;
        size_t length;
        SendResult expected;
    };
    // Limits follow the slot sizes: 62 + 3 = 65 bytes fills a USB report and 131 + 3 = 134 fills a
    // TCP slot, so one byte more is refused.
    for (const Case& c :
         {Case{true, 62, SendResult::Queued}, Case{true, 63, SendResult::TooLongForUsb},
          Case{false, 63, SendResult::Queued}, Case{false, 131, SendResult::Queued},
          Case{false, 132, SendResult::TooLongForTcp}}) {
        Queues q;
        q.link.setUsbConnected(c.usb);
        std::vector<uint8_t> payload(c.length, 0x40);
        EXPECT_EQ(q.queue.sendCommand(payload), c.expected) << c.length << " usb " << c.usb;
        const uint32_t queued = c.expected == SendResult::Queued ? 1 : 0;
        EXPECT_EQ(q.usb.size() + q.tcp.size(), queued);
        if (!c.usb && queued) {
            const auto frame = q.takeTcp();
            ASSERT_EQ(frame.size(), c.length + 3);
            // Byte 1 is the length; 131 still fits in that single byte.
            EXPECT_EQ(frame[1], c.length);
            EXPECT_EQ(frame.back(), frameChecksum(payload));
        }
    }
}

TEST(SendCommand, FullRingRefusesWithoutOverwritingAndEmptyPayloadIsRefused) {
    // No link is set, so frames go to the TCP ring, whose 50 slots hold 49 frames.
    Queues q;
    for (int i = 0; i < 49; ++i) {
        const std::array<uint8_t, 2> payload{1, uint8_t(i)};
        ASSERT_EQ(q.queue.sendCommand(payload), SendResult::Queued);
    }
    // The 50th frame is refused rather than overwriting frame 0, as the drain below shows.
    EXPECT_EQ(q.queue.sendCommand(bytes("01 FF")), SendResult::RingFull);
    EXPECT_EQ(q.queue.sendCommand({}), SendResult::Refused);
    for (int i = 0; i < 49; ++i) {
        const auto frame = q.takeTcp();
        ASSERT_EQ(frame.size(), 5u);
        // Each frame is 5A, 02, 01, i, checksum, so byte 3 gives back its order.
        EXPECT_EQ(frame[3], i);
    }
}

// The user interface and a parser thread both produce into the send rings at the moment an
// upgrade starts. Their frames must all arrive whole, none lost, each thread's in order.
TEST(SendCommand, TwoProducingThreadsNeverShareASlot) {
    Queues q;
    q.link.setUsbConnected(true);
    constexpr int kPerThread = 20000;
    std::map<uint8_t, std::vector<int>> seen;
    std::atomic<bool> producersDone{false};
    std::jthread consumer([&](std::stop_token stop) {
        for (;;) {
            // The ticket is taken before looking at the ring, so a publish between the check and
            // the wait still wakes the consumer.
            const uint32_t ticket = q.usb.readable().ticket();
            if (const UsbReport* r = q.usb.front()) {
                const auto payload = usbReportPayload(*r);
                ASSERT_TRUE(payload.has_value()) << "a report was torn";
                ASSERT_EQ(payload->size(), 3u);
                // The payload is the code, then the counter's high and low bytes; 20000 fits in 16
                // bits.
                seen[(*payload)[0]].push_back((*payload)[1] << 8 | (*payload)[2]);
                q.usb.pop();
                continue;
            }
            // The flag is set only after both producers have joined, so an empty ring at this
            // point means every frame was read.
            if (producersDone) return;
            q.usb.readable().wait(ticket, stop);
        }
    });
    auto produce = [&](uint8_t code) {
        for (int i = 0; i < kPerThread; ++i) {
            const std::array<uint8_t, 3> payload{code, uint8_t(i >> 8), uint8_t(i)};
            while (q.queue.sendCommand(payload) == SendResult::RingFull) std::this_thread::yield();
        }
    };
    {
        // Codes 1 and 252 tell the two threads' frames apart in seen.
        std::jthread ui(produce, uint8_t(1));
        std::jthread parser(produce, uint8_t(252));
    }
    producersDone = true;
    // Wakes a consumer already asleep so that it rechecks the ring and sees the flag.
    q.usb.readable().ring();
    consumer.join();
    std::vector<int> expected(kPerThread);
    for (int i = 0; i < kPerThread; ++i) expected[size_t(i)] = i;
    EXPECT_EQ(seen[1], expected);
    EXPECT_EQ(seen[252], expected);
}

}  // namespace
}  // namespace vexo
