/*
 * Tests SpscRing, a fixed ring of 50 slots shared by one producer and one consumer, using a
 * two-word slot. The producer claims a slot, fills it and publishes it; the consumer reads front
 * and pops. A full ring keeps one slot empty, so 49 frames fit. Each pushed slot holds a value and
 * its bitwise complement, which lets drain spot a torn slot. Waiting goes through the readable
 * doorbell's ticket and through waitForSpace, and both end early on a stop request.
 */
#include "link/spscring.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "link/rings.h"
#include "support/testsupport.h"

namespace vexo {
namespace {

using Ring = SpscRing<std::array<uint32_t, 2>, 50>;

// Returns false when claim finds the ring full; nothing is written then.
bool push(Ring& ring, uint32_t value) {
    auto* slot = ring.claim();
    if (slot == nullptr) return false;
    *slot = {value, ~value};
    ring.publish();
    return true;
}

// Pops until front is null, checking the complement in each slot.
std::vector<uint32_t> drain(Ring& ring) {
    std::vector<uint32_t> out;
    while (const auto* slot = ring.front()) {
        EXPECT_EQ((*slot)[1], ~(*slot)[0]) << "slot torn";
        out.push_back((*slot)[0]);
        ring.pop();
    }
    return out;
}

std::vector<uint32_t> iota(uint32_t from, uint32_t n) {
    std::vector<uint32_t> v(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = from + i;
    return v;
}

TEST(SpscRing, FullRingKeepsFortyNineFramesInOrderAndRefusesTheFiftieth) {
    Ring ring;
    for (uint32_t i = 0; i < 49; ++i) ASSERT_TRUE(push(ring, 100 + i)) << i;
    EXPECT_TRUE(ring.full());
    EXPECT_FALSE(push(ring, 999)) << "a full ring must refuse, not overwrite";
    // The refused push left writeIndex at 49.
    EXPECT_EQ(ring.writeIndex(), 49u);
    EXPECT_EQ(drain(ring), iota(100, 49));
    EXPECT_TRUE(ring.empty());
}

TEST(SpscRing, WriteIndexFortyNineWrapsToZero) {
    Ring ring;
    // Walk both indices up to 49, one frame at a time.
    for (uint32_t i = 0; i < 49; ++i) {
        // Draining after each push keeps the ring nearly empty while both indices climb to 49.
        ASSERT_TRUE(push(ring, i));
        ASSERT_EQ(drain(ring), std::vector<uint32_t>{i});
    }
    ASSERT_EQ(ring.writeIndex(), 49u);
    ASSERT_TRUE(push(ring, 49));
    // Index 49 is the last of 50 slots, so the next write goes to 0.
    EXPECT_EQ(ring.writeIndex(), 0u);
    ASSERT_TRUE(push(ring, 50));
    EXPECT_EQ(ring.writeIndex(), 1u);
    EXPECT_EQ(drain(ring), iota(49, 2));
    // readIndex wraps the same way: after reading slots 49 and 0 it sits at 1.
    EXPECT_EQ(ring.readIndex(), 1u);
}

TEST(SpscRing, ResetIsCarriedOutByTheConsumerAndDropsOnlyEarlierFrames) {
    Ring ring;
    for (uint32_t i = 0; i < 5; ++i) push(ring, i);
    // requestReset only records the request; the producer side never moves the read index.
    ring.requestReset();
    // Nothing moves until the consumer looks: only it writes the read index.
    EXPECT_EQ(ring.readIndex(), 0u);
    EXPECT_EQ(ring.size(), 5u);
    // front carries out the pending reset: it moves the read index up to the write index (5) and
    // reports the ring empty.
    EXPECT_EQ(ring.front(), nullptr);
    EXPECT_FALSE(ring.resetPending());
    EXPECT_EQ(ring.readIndex(), 5u);
    EXPECT_TRUE(ring.empty());
    // A frame published after the reset is kept.
    push(ring, 42);
    EXPECT_EQ(drain(ring), std::vector<uint32_t>{42});
}

// A producer that must not lose frames waits for space; the consumer sleeps while the ring is
// empty. Far more frames than slots pass, none lost, none reordered, none torn.
TEST(SpscRing, BurstThroughRealProducerAndConsumerThreadsLosesNothing) {
    Ring ring;
    constexpr uint32_t kFrames = 20000;
    std::vector<uint32_t> received;
    std::jthread consumer([&](std::stop_token stop) {
        while (received.size() < kFrames) {
            // Ticket before front, so a publish in between is not slept through.
            const uint32_t ticket = ring.readable().ticket();
            const auto* slot = ring.front();
            if (slot == nullptr) {
                if (!ring.readable().wait(ticket, stop)) return;
                continue;
            }
            EXPECT_EQ((*slot)[1], ~(*slot)[0]);
            received.push_back((*slot)[0]);
            ring.pop();
        }
    });
    std::jthread producer([&](std::stop_token stop) {
        for (uint32_t i = 0; i < kFrames; ++i) {
            // With one producer, the space found here cannot vanish before push, so push must
            // succeed.
            if (!ring.waitForSpace(stop)) return;
            ASSERT_TRUE(push(ring, i));
        }
    });
    producer.join();
    consumer.join();
    EXPECT_EQ(received, iota(0, kFrames));
}

TEST(SpscRing, WaitForSpaceReturnsFalseOnStop) {
    Ring ring;
    while (push(ring, 1)) {
    }
    std::stop_source stop;
    std::atomic<int> result{-1};
    // Whether the stop lands before or during the wait, waitForSpace must report false.
    std::jthread producer([&] { result = ring.waitForSpace(stop.get_token()) ? 1 : 0; });
    stop.request_stop();
    producer.join();
    EXPECT_EQ(result.load(), 0);
}

TEST(SpscRing, RingSlotsHaveTheirFrameSizes) {
    // 65 is report number, length byte, 62 payload bytes and checksum; the 134-byte TCP slot
    // likewise holds 131 payload bytes plus three.
    EXPECT_EQ(sizeof(UsbReport), 65u);
    EXPECT_EQ(TcpSendSlot{}.bytes.size(), 134u);
    EXPECT_EQ(sizeof(TcpReceiveSlot), 63u);
    EXPECT_EQ(HidSendRing::kSlots, 50u);
}

}  // namespace
}  // namespace vexo
