// The two roads through the core, end to end: a connection leads to the read-back, its
// messages and the start of synchronisation; an edit reaches the processor. A scripted
// processor serves the rings in its own thread; the test thread plays the window.

#include <gtest/gtest.h>

#include "corefixture.h"
#include "scriptedprocessor.h"

namespace vexo {
namespace {

using std::chrono::seconds;
using test::messageEvent;
using test::ScriptedProcessor;
using test::timerEvent;

// Each test runs once per transport through GetParam, so the same script checks both the USB and
// the Wi-Fi connection paths.
class ConsoleRoads : public test::CoreTest, public ::testing::WithParamInterface<Transport> {
  protected:
    // A few non-default values are written into the processor's images before either side starts.
    // The read-back must therefore carry them into the model, and the processor thread never
    // serves an image without them.
    ConsoleRoads() : processor(core, GetParam(), log) {
        resetToDefaults(device);
        device.bandGain[0][0] = 120;
        device.bandFreq[2][4] = 77;
        device.channelDelay[5] = 300;
        device.routingMask[3] = 0x0101;
        device.inputVolume[1][2] = 12;
        buildEqUser(device, processor.eqUser);
        buildEqUser2(device, processor.eqUser2);
        core.start();
        processor.start();
    }
    ~ConsoleRoads() override {
        // The processor thread stops before the core whose rings it serves.
        processor.stop();
        core.stop();
    }

    void connect() {
        if (GetParam() == Transport::Usb) {
            // USB starts a new connection and resets both HID rings before marking the link
            // connected, while Wi-Fi only reports the connected state.
            core.link().beginUsbConnection();
            core.hidSendRing().requestReset();
            core.hidReceiveRing().requestReset();
            core.link().setUsbConnected(true);
        } else {
            core.link().setWifiState(kWifiConnected);
        }
    }

    bool inOrder(const std::vector<std::string>& events) {
        // Each search starts just past the previous match, so the events must appear in this
        // order, though other entries may lie between them. The first event not found is reported.
        int at = 0;
        for (const std::string& e : events) {
            const int found = log.find(e, at);
            if (found < 0) {
                ADD_FAILURE() << "missing or out of order: " << e;
                return false;
            }
            at = found + 1;
        }
        return true;
    }

    ParameterModel device;
    ScriptedProcessor processor;
};

TEST_P(ConsoleRoads, ConnectionReadsBackThenSynchronises) {
    // The transport's number is the first parameter of the read messages.
    const int t = int(GetParam());
    connect();
    // The sync timer starting marks the end of the read-back, and the wait allows up to 30
    // seconds.
    ASSERT_TRUE(window.runUntil([&] { return host.timerRunning(TimerId::Sync); }, seconds(30)));
    EXPECT_TRUE(inOrder({"cmd 01 14", messageEvent(ConsoleMessage::DeviceInfoFirst, 0, 0),
                         "cmd 0F 4B FF", messageEvent(ConsoleMessage::EqUserRead, t, 0), "cmd 13",
                         "cmd 1A", messageEvent(ConsoleMessage::EqUser2Read, t, 0),
                         timerEvent(TimerId::Sync, true)}));
    EXPECT_EQ(log.count("cmd 0F 4B FF"), 1) << "no watchdog retry was needed";
    EXPECT_EQ(host.progressWindows(), 1);
    EXPECT_FALSE(host.timerRunning(TimerId::Watchdog));
    // Progress stands at 1000 after the read-back, the same full value the firmware upgrade
    // reaches at its end.
    EXPECT_EQ(core.link().transferProgress(), 1000u);
    // deviceModel 5 and the version text come from the device-info answer.
    EXPECT_EQ(model.deviceModel.load(), 5);
    EXPECT_EQ(window.versionTexts, std::vector<std::string>{"V4A_DSP_1.0.3"});

    // The processor's settings are in the model, and image and shadow agree with it.
    EXPECT_EQ(model.bandGain[0][0], 120);
    EXPECT_EQ(model.bandFreq[2][4], 77);
    EXPECT_EQ(model.channelDelay[5], 300);
    EXPECT_EQ(model.routingMask[3], 0x0101u);
    EXPECT_EQ(model.inputVolume[1][2], 12);
    EXPECT_EQ(core.images().eqUser, processor.images().first);
    EXPECT_EQ(core.images().eqUserShadow, processor.images().first);
    EXPECT_EQ(core.images().eqUser2Shadow, processor.images().second);

    // With nothing changed, the running synchronisation writes nothing.
    const int before = log.size();
    // Three sync ticks are awaited. The absence of any log entry starting with cmd 11 proves no
    // tick wrote a chunk, and the larger log proves ticks happened.
    ASSERT_TRUE(window.runUntil([&] { return log.count("tick 10") >= 3; }, seconds(10)));
    for (const std::string& e : log.snapshot()) {
        // rfind with position 0 can only match at the start, so this is a prefix test.
        EXPECT_NE(e.rfind("cmd 11", 0), 0u) << "unexpected chunk write: " << e;
    }
    EXPECT_GT(log.size(), before);
}

TEST_P(ConsoleRoads, AnEditReachesTheProcessorWithinOneTick) {
    connect();
    ASSERT_TRUE(window.runUntil([&] { return host.timerRunning(TimerId::Sync); }, seconds(30)));

    // The user drags the gain of band 5 of CH1; the next sync tick carries it.
    model.bandGain[0][5] = 90;
    const size_t offset = equser::bandGainOffset(0, 5);
    window.fire(TimerId::Sync);
    EqUserImage expected = core.images().eqUser;
    // After one tick the image holds the new gain in the byte after the band's offset.
    ASSERT_EQ(expected[offset + 1], 90);
    ASSERT_TRUE(
        window.runUntil([&] { return processor.images().first == expected; }, seconds(10), false));
    const int k = int((offset + 1) / 56);  // chunk k > 0 starts at 56k - 1
    const Chunk c = eqUserChunk(k);
    // Both bytes of the value must fall inside chunk k, so that a single chunk write carries it.
    ASSERT_TRUE(offset >= c.offset && offset + 1 < c.offset + c.length);
    // The expected command is code 17 (0x11), the chunk offset as two big-endian bytes and length
    // 56, and exactly one such write must appear.
    EXPECT_EQ(log.count("cmd " + test::hex(std::vector<uint8_t>{17, uint8_t(c.offset >> 8),
                                                                uint8_t(c.offset), 56})),
              1);
}

INSTANTIATE_TEST_SUITE_P(BothLinks, ConsoleRoads,
                         ::testing::Values(Transport::Usb, Transport::Wifi), [](const auto& info) {
                             return info.param == Transport::Usb ? "Usb" : "Wifi";
                         });

// UsbRemoval reuses the fixture but is instantiated only for USB.
class UsbRemoval : public ConsoleRoads {};

TEST_P(UsbRemoval, StaleNoticeIsIgnoredAndTheCurrentOneStopsSynchronisation) {
    connect();
    ASSERT_TRUE(window.runUntil([&] { return host.timerRunning(TimerId::Sync); }, seconds(30)));
    // Removal notices carry the connection serial, and serial - 1 stands for an earlier
    // connection.
    const uint32_t serial = core.link().usbConnectionSerial();
    ASSERT_TRUE(window.runUntil([&] { return !window.statuses.empty(); }));

    // The link threads post the notice from their own thread.
    std::jthread([&] { host.post(ConsoleMessage::UsbRemoved, int(serial - 1), 0); }).join();
    host.pump();
    // The stale notice leaves the link connected and synchronisation running.
    EXPECT_TRUE(core.link().usbConnected());
    EXPECT_TRUE(host.timerRunning(TimerId::Sync));

    std::jthread([&] { host.post(ConsoleMessage::UsbRemoved, int(serial), 0); }).join();
    host.pump();
    // The current notice disconnects, stops the sync timer, clears the device-info flag and leaves
    // progress at 1000. The window then receives one UsbLost message and shows a disconnected
    // status.
    EXPECT_FALSE(core.link().usbConnected());
    EXPECT_FALSE(host.timerRunning(TimerId::Sync));
    EXPECT_FALSE(core.protocol().deviceInfoReceived.load());
    EXPECT_EQ(core.link().transferProgress(), 1000u);
    ASSERT_TRUE(window.runUntil(
        [&] { return log.count(messageEvent(ConsoleMessage::UsbLost, 0, 0)) == 1; }));
    EXPECT_EQ(window.statuses.back().connected, false);
}

INSTANTIATE_TEST_SUITE_P(Link, UsbRemoval, ::testing::Values(Transport::Usb),
                         [](const auto&) { return "Usb"; });

}  // namespace
}  // namespace vexo
