// The Wi-Fi TCP link's threads against a bare loopback peer: connecting and reconnecting, the
// receive state machine on a real byte stream, the order of what is sent, the network state.

#include "link/wifilink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/parametermodel.h"
#include "protocol/consolecore.h"
#include "protocol/testhost.h"
#include "rawpeers.h"
#include "support/testsupport.h"

namespace vexo::test {
namespace {

using namespace std::chrono_literals;

class WifiLinkTest : public ::testing::Test {
  protected:
    WifiLinkTest() { resetToDefaults(model); }

    void startLink(const std::string& address) {
        const auto setting = parseWifiSetting(address);
        ASSERT_TRUE(setting && isLoopback(*setting)) << address;
        WifiLink::Options options;
        options.address = *setting;
        // A faster clock than the console's; the order of things is the same.
        options.reconnectPause = 50ms;
        options.usbConnectedPause = 50ms;
        options.networkCheckPause = 20ms;
        options.networkAlive = [this] { return networkUp.load(); };
        link = std::make_unique<WifiLink>(core.link(), core.tcpSendRing(), core.tcpReceiveRing(),
                                          core.wifiFirmwareFrame(), options);
        link->start();
    }

    bool waitState(int state) {
        return waitUntil([&] { return core.link().wifiState() == state; });
    }

    // Takes the next frame from TcpReceiveRing, as the Wi-Fi parser would, as hex (len, payload).
    std::optional<std::string> takeReceived() {
        std::optional<std::string> out;
        waitUntil([&] {
            const TcpReceiveSlot* s = core.tcpReceiveRing().front();
            if (s == nullptr) return false;
            out = hex(std::span(*s).first(size_t((*s)[0]) + 1));
            core.tcpReceiveRing().pop();
            return true;
        });
        return out;
    }

    std::atomic<bool> networkUp{true};
    EventLog log;
    TestHost host{log};
    ParameterModel model;
    ConsoleCore core{model, host};  // parser threads not started: the test takes the frames
    RawTcpPeer peer;
    std::unique_ptr<WifiLink> link;  // declared last: stops first
};

TEST_F(WifiLinkTest, ByteStreamBecomesExactlyTheVerifiedFramesInOrder) {
    ASSERT_TRUE(peer.ok());
    startLink(peer.address());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitState(kWifiConnected));

    std::vector<uint8_t> longest(62);
    for (size_t i = 0; i < longest.size(); ++i) longest[i] = uint8_t(0xA5 - i);
    std::vector<uint8_t> stream = bytes("13 37 A5 02 01 14 16 A5 00 A5 02 01 14 15");
    const auto longFrame = deviceFrame(longest);
    stream.insert(stream.end(), longFrame.begin(), longFrame.end());
    const auto tail = bytes("A5 3F A5 01 0A 0A");
    stream.insert(stream.end(), tail.begin(), tail.end());

    // Frames cut across several receives: the first bytes, then one byte at a time, the rest.
    ASSERT_TRUE(peer.send(std::span(stream).first(3)));
    for (size_t i = 3; i < 20; ++i) ASSERT_TRUE(peer.send(std::span(stream).subspan(i, 1)));
    ASSERT_TRUE(peer.send(std::span(stream).subspan(20)));

    EXPECT_EQ(takeReceived(), "02 01 14");
    EXPECT_EQ(takeReceived(), "3E " + hex(longest));
    EXPECT_EQ(takeReceived(), "01 0A");
    // Nothing else came in between: the next frame is the next one taken.
    ASSERT_TRUE(peer.send(bytes("A5 01 0B 0B")));
    EXPECT_EQ(takeReceived(), "01 0B");
}

TEST_F(WifiLinkTest, ReceiverWaitsForAFreeSlotInsteadOfOverwriting) {
    startLink(peer.address());
    ASSERT_TRUE(peer.accept());
    constexpr int kFrames = 60;  // more than the ring holds
    std::vector<uint8_t> stream;
    for (int i = 0; i < kFrames; ++i) {
        const auto f = deviceFrame(std::vector<uint8_t>{0x0F, uint8_t(i)});
        stream.insert(stream.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.send(stream));
    ASSERT_TRUE(waitUntil([&] { return core.tcpReceiveRing().full(); }));
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_EQ(takeReceived(), "02 0F " + hex(std::vector<uint8_t>{uint8_t(i)})) << i;
    }
}

TEST_F(WifiLinkTest, FirmwareFrameGoesBeforeTheFramesWaitingInTheRing) {
    // Queued while no link is up: they wait in the TCP ring, the block in its own buffer.
    ASSERT_EQ(core.commands().DeviceInfoRequest(), SendResult::Queued);
    ASSERT_EQ(core.commands().ReadEqUser2Request(), SendResult::Queued);
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 13);
    ASSERT_TRUE(core.wifiFirmwareFrame().publishBlock(3, data));

    startLink(peer.address());
    ASSERT_TRUE(peer.accept());
    const std::vector<uint8_t>& got = peer.receive(518 + 5 + 4);
    ASSERT_EQ(got.size(), 527u);
    EXPECT_EQ(hex(std::span(got).first(5)), "5A FF FD 00 03");
    EXPECT_EQ(hex(std::span(got).subspan(5, data.size())), hex(data));
    EXPECT_EQ(got[5 + data.size()], 0xFF);  // padding after the data
    EXPECT_EQ(got[517], frameChecksum(std::span(got).subspan(2, 515)));
    EXPECT_EQ(hex(std::span(got).subspan(518)), "5A 02 01 14 15 5A 01 13 13");
    EXPECT_FALSE(core.wifiFirmwareFrame().pending());
}

TEST_F(WifiLinkTest, ProcessorClosingTheConnectionClosesTheClientAndItReconnects) {
    startLink(peer.address());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitState(kWifiConnected));
    peer.closeClient();
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitUntil([&] { return link->client().connectionsMade() == 2; }));
    EXPECT_TRUE(waitState(kWifiConnected));
    // The new connection carries frames again.
    ASSERT_EQ(core.commands().DeviceInfoRequest(), SendResult::Queued);
    EXPECT_EQ(hex(peer.receive(5)), "5A 02 01 14 15");
}

TEST_F(WifiLinkTest, NetworkReportedDownShowsAsState2UntilTheNextByte) {
    startLink(peer.address());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitState(kWifiConnected));
    networkUp = false;
    ASSERT_TRUE(waitState(kWifiNetworkDown));
    EXPECT_TRUE(core.link().wifiConnected()) << "state 2 still counts as connected";
    networkUp = true;  // the query never raises the state by itself; only traffic does
    ASSERT_TRUE(peer.send(bytes("00")));
    EXPECT_TRUE(waitState(kWifiConnected));
}

TEST_F(WifiLinkTest, NoAttemptWhileUsbIsConnected) {
    core.link().setUsbConnected(true);
    startLink(peer.address());
    ASSERT_TRUE(waitUntil([&] { return link->connectCycles() >= 4; }));
    EXPECT_EQ(link->connectAttempts(), 0u);
    EXPECT_FALSE(peer.connectionWaiting());

    core.link().setUsbConnected(false);
    ASSERT_TRUE(peer.accept());
    EXPECT_TRUE(waitState(kWifiConnected));
}

TEST_F(WifiLinkTest, RefusedConnectionsAreRetriedQuietly) {
    // A loopback port with nothing listening.
    uint16_t port = 0;
    {
        RawTcpPeer gone;
        port = gone.port();
    }
    startLink("127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(waitUntil([&] { return link->connectAttempts() >= 3; }));
    EXPECT_EQ(core.link().wifiState(), kWifiDisconnected);
    EXPECT_EQ(link->client().connectionsMade(), 0u);
}

TEST_F(WifiLinkTest, NewAddressMovesTheLinkAndOffEndsIt) {
    RawTcpPeer other;
    startLink(peer.address());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitState(kWifiConnected));

    link->setAddress(*parseWifiSetting(other.address()));
    EXPECT_TRUE(peer.waitClosedByConsole());
    ASSERT_TRUE(other.accept());
    ASSERT_TRUE(waitState(kWifiConnected));
    EXPECT_EQ(link->address(), *parseWifiSetting(other.address()));

    link->setAddress(WifiSetting::off());
    EXPECT_TRUE(other.waitClosedByConsole());
    EXPECT_EQ(core.link().wifiState(), kWifiDisconnected);
    EXPECT_FALSE(
        waitUntil([&] { return peer.connectionWaiting() || other.connectionWaiting(); }, 300ms));
}

TEST_F(WifiLinkTest, StoppingTheLinkClosesTheConnection) {
    startLink(peer.address());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitState(kWifiConnected));
    link->stop();
    EXPECT_TRUE(peer.waitClosedByConsole(2s));
    EXPECT_EQ(core.link().wifiState(), kWifiDisconnected);
}

}  // namespace
}  // namespace vexo::test
