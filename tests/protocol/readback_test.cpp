#include "protocol/readback.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "corefixture.h"

namespace vexo {
namespace {

using test::CoreTest;
using test::takeSent;
using ms = std::chrono::milliseconds;

constexpr const char* kReadCurrent = "0F 4B FF";

// A USB connection whose processor has answered the first information request but then stays
// silent: the first 10 ms tick starts the read-back.
class ReadbackTest : public CoreTest {
  protected:
    void connect() {
        core.link().setUsbConnected(true);
        parseUsb("01 14 00 56 34 41 00 00 00 00 00 00 00 00 00 00 00 01 00 00");
    }
    // How many automatic read requests have been queued since the last call.
    int readRequests() {
        const auto sent = takeSent(core);
        return int(std::count(sent.begin(), sent.end(), kReadCurrent));
    }
};

TEST_F(ReadbackTest, StartsOnTheTickAfterTheFirstDeviceInformation) {
    connect();
    EXPECT_EQ(core.protocol().readbackState.load(), ReadbackState::Idle);
    window.advance(ms(10));
    EXPECT_EQ(core.protocol().readbackState.load(), ReadbackState::Requested);
    EXPECT_EQ(takeSent(core), (std::vector<std::string>{"01 14", kReadCurrent}));
    EXPECT_TRUE(host.timerRunning(TimerId::Watchdog));
    EXPECT_EQ(host.progressWindows(), 1);
    EXPECT_EQ(core.link().transferProgress(), 0u);
    // It starts once per connection.
    window.advance(ms(500));
    EXPECT_EQ(readRequests(), 0);
    EXPECT_EQ(host.progressWindows(), 1);
}

TEST_F(ReadbackTest, SilentProcessorIsAskedAgainThreeTimesThenImportFails) {
    connect();
    uint64_t progressAtBox = 0;
    host.onMessageBox = [&](MessageKind) { progressAtBox = core.link().transferProgress(); };
    window.advance(ms(10));  // read-back starts at 10 ms, the watchdog ticks from 110 ms
    ASSERT_EQ(readRequests(), 1);
    for (int second = 1; second <= 3; ++second) {
        core.link().setTransferProgress(400);
        window.advance(ms(990));
        EXPECT_EQ(readRequests(), 0) << "too early before second " << second;
        window.advance(ms(10));
        EXPECT_EQ(readRequests(), 1) << "no retry at second " << second;
        EXPECT_EQ(core.link().transferProgress(), 0u);
        EXPECT_FALSE(core.protocol().followUpSent.load());
    }
    window.advance(ms(1090));  // 4.1 s after the start: tick 41
    EXPECT_TRUE(host.boxes().empty());
    window.advance(ms(10));
    EXPECT_EQ(host.boxes(), std::vector<MessageKind>{MessageKind::ImportFailed});
    EXPECT_EQ(progressAtBox, 1000u) << "the progress window closes before the message";
    EXPECT_LT(log.find(test::timerEvent(TimerId::Watchdog, false)),
              log.find(test::boxEvent(MessageKind::ImportFailed)));
    EXPECT_FALSE(host.timerRunning(TimerId::Watchdog));
    EXPECT_EQ(core.protocol().readbackWatchdog.load(), 0);
    // No new automatic attempt on this connection.
    window.advance(ms(5000));
    EXPECT_EQ(readRequests(), 0);
    EXPECT_EQ(host.boxes().size(), 1u);
}

TEST_F(ReadbackTest, EachPacketPutsTheWatchdogBack) {
    connect();
    window.advance(ms(10));
    readRequests();
    window.advance(ms(900));
    std::vector<uint8_t> packet(34, 0x11);
    packet[0] = 4;
    packet[1] = 0;
    parse(Transport::Usb, packet);
    window.advance(ms(900));
    EXPECT_EQ(readRequests(), 0);
    window.advance(ms(100));
    EXPECT_EQ(readRequests(), 1);
}

TEST_F(ReadbackTest, ALinkFoundAgainGetsTheFullPatience) {
    connect();
    window.advance(ms(2500));  // two retries into the first attempt
    core.link().setUsbConnected(false);
    window.advance(ms(20));
    EXPECT_EQ(core.protocol().readbackState.load(), ReadbackState::Idle);
    EXPECT_FALSE(core.protocol().deviceInfoReceived.load());
    takeSent(core);
    connect();
    window.advance(ms(10));
    ASSERT_EQ(readRequests(), 1);
    window.advance(ms(990));
    EXPECT_EQ(readRequests(), 0) << "the count of the lost attempt must not carry over";
    window.advance(ms(10));
    EXPECT_EQ(readRequests(), 1);
}

TEST_F(ReadbackTest, ADeviceFoundAgainBeforeTheNextTickIsReadBackAgain) {
    connect();
    window.advance(ms(10));
    ASSERT_EQ(readRequests(), 1);
    // Unplugged and found again between two 10 ms ticks: no tick ever sees the link down.
    ASSERT_TRUE(core.handleUsbRemoved(core.link().usbConnectionSerial()));
    core.link().beginUsbConnection();
    connect();
    window.advance(ms(10));
    EXPECT_EQ(readRequests(), 1);
    EXPECT_EQ(host.progressWindows(), 2);
}

TEST_F(ReadbackTest, WatchdogWaitsForTheDeviceInformation) {
    host.startTimer(TimerId::Watchdog);
    window.advance(ms(5000));
    EXPECT_EQ(core.protocol().readbackWatchdog.load(), 0);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(ReadbackTest, CompletionAsksForEqUser2AndFollowUpOncePerAutomaticReadback) {
    connect();
    window.advance(ms(10));
    takeSent(core);
    model.bandGain[0][0] = 150;
    std::vector<uint8_t> packet{4, 74, 0, 0, 0};
    for (int i = 0; i < 2; ++i) parse(Transport::Usb, packet);
    // Only the first completion of this automatic read-back asks for the follow-up.
    EXPECT_EQ(takeSent(core), (std::vector<std::string>{"13", "1A", "13"}));
    EXPECT_FALSE(host.timerRunning(TimerId::Watchdog));

    // Loading a slot uses the same packets without the start: no follow-up again.
    core.loadFromSlot(2);
    EXPECT_EQ(takeSent(core), std::vector<std::string>{"0F 4B 02"});
    parse(Transport::Usb, packet);
    EXPECT_EQ(takeSent(core), std::vector<std::string>{"13"});
}

TEST_F(ReadbackTest, CompletionWritesOnlyReceivedPacketsAndConvertsTheImage) {
    // The processor's image of a model with CH1 band 0 at gain 120 and CH2 delayed.
    ParameterModel device;
    resetToDefaults(device);
    device.bandGain[0][0] = 120;
    device.channelDelay[1] = 77;
    EqUserImage image{};
    buildEqUser(device, image);

    core.images().eqUser.fill(0x5C);  // what the console held before
    for (int i = 0; i < kEqUserPackets; ++i) {
        if (i == 5) continue;  // lost on the way
        parse(Transport::Usb,
              test::packet(4, i, std::span(image).subspan(32 * size_t(i), eqUserPacketSize(i))));
    }
    // Image and shadow take what arrived; both keep their own bytes where packet 5 was lost,
    // so the next sync ticks write that range back.
    const ImageSet& img = core.images();
    for (size_t i = 0; i < kEqUserSize; ++i) {
        const bool lost = i >= 5 * 32 && i < 6 * 32;
        ASSERT_EQ(img.eqUser[i], lost ? 0x5C : image[i]) << i;
        ASSERT_EQ(img.eqUserShadow[i], lost ? 0 : image[i]) << i;
    }
    EXPECT_EQ(model.bandGain[0][0], 120);
    EXPECT_EQ(model.channelDelay[1], 77);
    EXPECT_NE(window.changes.bands & 1, 0) << "CH1's bands must be repainted";
}

}  // namespace
}  // namespace vexo
