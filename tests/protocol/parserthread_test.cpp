#include "protocol/parserthread.h"

#include <gtest/gtest.h>

#include <thread>

#include "corefixture.h"

namespace vexo {
namespace {

using test::CoreTest;
using test::waitUntil;

// The parser threads running, with producers playing the HID reader and the TCP receive
// thread.
class ParserThreadTest : public CoreTest {
  protected:
    ParserThreadTest() { core.start(); }

    void feedUsb(const std::vector<uint8_t>& payload, int checksumError = 0) {
        HidReceiveRing& ring = core.hidReceiveRing();
        ASSERT_TRUE(ring.waitForSpace({}));
        UsbReport& r = *ring.claim();
        buildUsbReport(payload, r);
        r[2 + payload.size()] = uint8_t(r[2 + payload.size()] + checksumError);
        ring.publish();
    }
    void feedWifi(const std::vector<uint8_t>& payload) {
        TcpReceiveRing& ring = core.tcpReceiveRing();
        ASSERT_TRUE(ring.waitForSpace({}));
        TcpReceiveSlot& s = *ring.claim();
        s[0] = uint8_t(payload.size());
        std::copy(payload.begin(), payload.end(), s.begin() + 1);
        ring.publish();
    }
    bool handled(ConsoleMessage m, int w = 0) { return log.count(test::messageEvent(m, w, 0)) > 0; }
    std::vector<uint8_t> slotName(int slot, char letter) {
        std::vector<uint8_t> p{13, uint8_t(slot)};
        p.resize(22, 0);
        p[2] = uint8_t(letter);
        return p;
    }
};

TEST_F(ParserThreadTest, BurstOfSeventyFivePacketsLosesNothingAndSkipsBadReports) {
    std::array<uint8_t, kEqUserSize> source;
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 13 + 1);
    std::jthread reader([&] {
        for (int i = 0; i < kEqUserPackets; ++i) {
            const auto p =
                test::packet(4, i, std::span(source).subspan(32 * size_t(i), eqUserPacketSize(i)));
            if (i % 20 == 7) {
                // A report whose checksum is off by one, carrying wrong data for this index.
                auto wrong = p;
                std::fill(wrong.begin() + 2, wrong.end(), uint8_t(0xEE));
                feedUsb(wrong, 1);
            }
            feedUsb(p);
        }
    });
    ASSERT_TRUE(window.runUntil([&] { return handled(ConsoleMessage::EqUserRead); },
                                std::chrono::seconds(20), false));
    reader.join();
    EXPECT_EQ(core.images().eqUser, source);
    EXPECT_EQ(core.images().eqUserShadow, source);
    EXPECT_TRUE(waitUntil([&] { return core.link().transferProgress() == 1000; }));
}

TEST_F(ParserThreadTest, WifiFramesWaitInTheRingUntilTheLinkIsUp) {
    const uint64_t before = core.parserWakeups();
    feedWifi(test::bytes("02 14 00 4D 31 00 00 00 00 00 00 00 00 00"));
    // Two wake-ups after the frame arrived: the parser has looked at least once since.
    ASSERT_TRUE(waitUntil([&] {
        core.tcpReceiveRing().readable().ring();
        return core.parserWakeups() >= before + 2;
    }));
    EXPECT_EQ(core.tcpReceiveRing().size(), 1u);
    EXPECT_FALSE(core.protocol().mediaVersionReceived.load());

    core.link().setWifiState(kWifiConnected);
    // The parser releases the slot after it has parsed the frame.
    ASSERT_TRUE(waitUntil([&] {
        return core.protocol().mediaVersionReceived.load() && core.tcpReceiveRing().empty();
    }));
    EXPECT_EQ(core.mediaVersionText(), "M1");
}

TEST_F(ParserThreadTest, ResetOfTheReceiveRingDropsWhatArrivedBeforeIt) {
    // The first device information makes the parser wait for the window.
    feedUsb(test::bytes("01 14 00 56 34 41 00 00 00 00 00 00 00 00 00 00 00 01 00 00"));
    ASSERT_TRUE(waitUntil([&] { return host.pendingCount() == 1; }));
    feedUsb(slotName(1, 'A'));
    core.hidReceiveRing().requestReset();  // a new device was opened meanwhile
    host.pump();
    ASSERT_TRUE(waitUntil([&] { return !core.hidReceiveRing().resetPending(); }));
    feedUsb(slotName(2, 'B'));
    ASSERT_TRUE(waitUntil([&] { return core.slotName(2) == "B"; }));
    EXPECT_EQ(core.slotName(1), "") << "a frame from before the reset was parsed";
}

TEST_F(ParserThreadTest, NothingIsParsedWhileTheSaveMessageIsOpen) {
    feedUsb(test::bytes("0A"));
    feedUsb(slotName(3, 'C'));
    ASSERT_TRUE(waitUntil([&] { return host.pendingCount() == 1; }));
    EXPECT_EQ(core.slotName(3), "");
    // The confirmation keeps its slot until the box is closed; the name waits behind it.
    EXPECT_EQ(core.hidReceiveRing().size(), 2u);
    host.pump();  // the user closes the box
    EXPECT_EQ(host.boxes(), std::vector<MessageKind>{MessageKind::SaveSucceeded});
    ASSERT_TRUE(waitUntil([&] { return core.slotName(3) == "C"; }));
}

TEST_F(ParserThreadTest, StopsWhileWaitingForTheWindow) {
    std::vector<uint8_t> last{4, 74, 1, 2, 3};
    feedUsb(last);
    ASSERT_TRUE(waitUntil([&] { return host.pendingCount() == 1; }));
    core.stop();  // must not wait for a window that never answers
    EXPECT_EQ(host.pendingCount(), 0);
    EXPECT_EQ(host.pump(), 0);
}

}  // namespace
}  // namespace vexo
