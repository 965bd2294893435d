/*
 * Tests SimTcpServer, which serves a SimProcessor to one console at a time over a loopback TCP
 * connection. The fixture starts the server on port 0 and connects a TcpConsole, which sends
 * frames and reads them back with their checksum result. Tests check exact frames, the processor's
 * snapshot counters and the server's connection and fault counters. They cover closing after an
 * upgrade, a forced close, dropped, corrupted and silent answers, a second console being turned
 * away, and non-loopback addresses being refused.
 */
#include "sim/simtcpserver.h"

#include <gtest/gtest.h>

#include "link/frame.h"
#include "simtestsupport.h"
#include "support/testsupport.h"
#include "tcpconsole.h"

namespace vexo::sim {
namespace {

using test::TcpConsole;
using vexo::test::bytes;
using vexo::test::hex;
using vexo::test::waitUntil;

class SimTcpServerTest : public ::testing::Test {
  protected:
    void start(FaultOptions faults = {}) {
        server = std::make_unique<SimTcpServer>(sim, faults);
        std::string error;
        // Port 0 lets the system pick a free port; port() then gives the one chosen.
        ASSERT_TRUE(server->start("127.0.0.1", 0, &error)) << error;
        ASSERT_NE(server->port(), 0);
        ASSERT_TRUE(console.connect(server->port()));
    }

    SimProcessor sim;
    std::unique_ptr<SimTcpServer> server;
    TcpConsole console;
};

TEST_F(SimTcpServerTest, AnswersDeviceInfoWithExactFrames) {
    start();
    // A frame is 5A, the payload length, the payload and a one-byte sum: 0x01+0x14 = 0x15.
    ASSERT_TRUE(console.sendBytes(bytes("5A 02 01 14 15")));
    const auto info = console.readFrame();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->checksumOk);
    EXPECT_EQ(hex(info->payload), "01 14 00 56 34 41 2D 53 49 4D 2D 31 2E 30 30 00 00 01 00 00");
    const auto media = console.readFrame();
    ASSERT_TRUE(media);
    EXPECT_EQ(hex(media->payload), "02 14 00 4D 2D 53 49 4D 2D 31 2E 30 30 00");
    EXPECT_TRUE(server->clientConnected());
    EXPECT_EQ(server->connectionsAccepted(), 1u);
}

TEST_F(SimTcpServerTest, ReadBackAndWritesTravelOverTheConnection) {
    start();
    // 0x092F is offset 2351, so these 20 bytes end the 2371-byte EqUser image.
    Payload write = {17, 0x09, 0x2F, 20};  // the last 20 bytes of EqUser
    for (int i = 0; i < 20; ++i) write.push_back(uint8_t(0xC0 + i));
    ASSERT_TRUE(console.sendFrame(write));
    ASSERT_TRUE(console.sendFrame(bytes("0F 4B FF")));
    const auto packets = console.readPayloads(75);
    ASSERT_EQ(packets.size(), 75u);
    // Packet 74 (0x4A) carries the last 3 of the 20 written bytes: 0xC0+17..19 = D1 D2 D3.
    EXPECT_EQ(hex(packets[74]), "04 4A D1 D2 D3");  // index 74 carries the last 3 bytes
    for (size_t i = 0; i < 74; ++i) ASSERT_EQ(packets[i].size(), 34u) << i;
}

TEST_F(SimTcpServerTest, MalformedFramesAreCountedAndTheNextFrameAnswered) {
    start();
    ASSERT_TRUE(console.sendBytes(bytes("00 11 22")));           // noise
    ASSERT_TRUE(console.sendBytes(bytes("5A 02 01 14 16")));     // wrong checksum
    ASSERT_TRUE(console.sendBytes(bytes("5A 00")));              // length 0
    // Its sum 0x0F+0x4B+0x07 = 0x61 is right, so the frame passes and the processor refuses slot
    // 7.
    ASSERT_TRUE(console.sendBytes(bytes("5A 03 0F 4B 07 61")));  // slot 7: refused
    // 0x33+0x44 = 0x77, so this is a good frame carrying an unknown code.
    ASSERT_TRUE(console.sendBytes(bytes("5A 02 33 44 77")));     // unknown code
    ASSERT_TRUE(console.sendBytes(bytes("5A 02 01 14 15")));
    const auto replies = console.readPayloads(2);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0][0], 1);
    const SimState s = sim.snapshot();
    EXPECT_EQ(s.counters.badFrames, 2u);
    EXPECT_EQ(s.counters.refused, 1u);
    EXPECT_EQ(s.counters.unknownCodes, 1u);
}

TEST_F(SimTcpServerTest, FirmwareTravelsIn518ByteFramesAndTheServerClosesAfterTheEnd) {
    start();
    const auto data = test::firmwareData(999);
    ASSERT_TRUE(console.sendFrame({20}));
    const auto notice = console.readPayloads(1);
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(hex(notice[0]), "FE");

    const auto requests = test::playUpgrade(
        [&](Payload p) {
            // Code 253 carries firmware data and goes in the larger firmware frame; every other
            // upgrade payload uses a normal frame.
            if (p[0] == 253) {
                console.sendFirmwareFrame(p);
            } else {
                console.sendFrame(p);
            }
            if (p == Payload{255}) return std::vector<Payload>{};
            return console.readPayloads(1);
        },
        data, SimProcessor::kWifiBlockSize, frameChecksum(data));
    ASSERT_EQ(requests.size(), 2u + 2u);
    EXPECT_EQ(hex(requests[1]), "FF 00 01");
    EXPECT_EQ(hex(requests.back()), "FF FF FF");

    EXPECT_TRUE(console.waitClosed());  // the processor restarts
    const SimState s = sim.snapshot();
    EXPECT_EQ(s.upgradesCompleted, 1u);
    EXPECT_TRUE(s.firmwareSumMatched.value_or(false));
    // The received image holds 1024 bytes, more than the 999 sent, so only the first 999 are
    // compared.
    ASSERT_EQ(s.receivedFirmware.size(), 1024u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), s.receivedFirmware.begin()));
    EXPECT_EQ(server->connectionsClosedByServer(), 1u);
}

TEST_F(SimTcpServerTest, CloseAfterClosesOnceTheFramesAreAnsweredAndAcceptsAgain) {
    FaultOptions faults;
    // The server closes after answering three frames, which is six replies.
    faults.closeAfter = 3;
    start(faults);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(console.sendFrame({1, 20}));
    EXPECT_EQ(console.readPayloads(6).size(), 6u);
    EXPECT_TRUE(console.waitClosed());
    EXPECT_EQ(sim.snapshot().counters.received[1], 3u);

    ASSERT_TRUE(console.connect(server->port()));
    ASSERT_TRUE(console.sendFrame({1, 20}));
    EXPECT_EQ(console.readPayloads(2).size(), 2u);
    // Reconnecting to the same port is counted as a second accepted connection.
    EXPECT_EQ(server->connectionsAccepted(), 2u);
}

TEST_F(SimTcpServerTest, CorruptedFramesFailTheirChecksum) {
    FaultOptions faults;
    faults.corruptFraction = 1.0;
    start(faults);
    ASSERT_TRUE(console.sendFrame({1, 20}));
    for (int i = 0; i < 2; ++i) {
        const auto f = console.readFrame();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->checksumOk);
        // Only the checksum is broken; the reply codes 1 and 2 still read correctly.
        EXPECT_EQ(f->payload[0], i == 0 ? 1 : 2);
    }
}

TEST_F(SimTcpServerTest, DroppedFramesNeverArrive) {
    FaultOptions faults;
    faults.dropFraction = 1.0;
    start(faults);
    ASSERT_TRUE(console.sendFrame({1, 20}));
    // Both replies to the one request are dropped, so none is sent.
    ASSERT_TRUE(waitUntil([&] { return server->faults().framesDropped() == 2; }));
    EXPECT_EQ(server->faults().framesSent(), 0u);
}

TEST_F(SimTcpServerTest, SilentActsButSendsNothing) {
    FaultOptions faults;
    faults.silent = true;
    start(faults);
    ASSERT_TRUE(console.sendFrame({1, 20}));
    // A command without an answer: once it is handled, the silent answer before it is over.
    ASSERT_TRUE(console.sendFrame({16, 4}));
    ASSERT_TRUE(sim.waitFor([](const SimState& s) { return s.inputSource == 4; },
                            std::chrono::seconds(10)));
    EXPECT_EQ(sim.snapshot().counters.received[1], 1u);
    server->faults().setSilent(false);
    ASSERT_TRUE(console.sendFrame({26}));
    const auto first = console.readPayloads(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0][0], 13);  // a slot name: nothing of the silent answers came through
}

TEST_F(SimTcpServerTest, ASecondConsoleIsTurnedAwayWhileOneIsServed) {
    start();
    ASSERT_TRUE(console.sendFrame({1, 20}));
    ASSERT_EQ(console.readPayloads(2).size(), 2u);

    TcpConsole second;
    // The kernel accepts the connection and the server then closes it, since a console is already
    // being served.
    ASSERT_TRUE(second.connect(server->port()));  // the kernel accepts; the server closes it
    EXPECT_TRUE(second.waitClosed());
    EXPECT_EQ(server->connectionsTurnedAway(), 1u);

    ASSERT_TRUE(console.sendFrame({1, 20}));  // the first is still served
    EXPECT_EQ(console.readPayloads(2).size(), 2u);

    console.close();  // once it leaves, the next console is served
    // The server has to see the first console leave before it serves the second.
    ASSERT_TRUE(waitUntil([&] { return !server->clientConnected(); }));
    ASSERT_TRUE(second.connect(server->port()));
    ASSERT_TRUE(second.sendFrame({1, 20}));
    EXPECT_EQ(second.readPayloads(2).size(), 2u);
}

TEST_F(SimTcpServerTest, StopClosesTheConnection) {
    start();
    ASSERT_TRUE(console.sendFrame({1, 20}));
    ASSERT_EQ(console.readPayloads(2).size(), 2u);
    server->stop();
    EXPECT_TRUE(console.waitClosed());
    EXPECT_FALSE(console.connect(server->port()));  // nobody listens any more
    server->stop();                                 // twice is harmless
}

TEST(SimTcpServerAddress, OnlyLoopbackAddressesAreServed) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},  {"127.1.2.3", true},       {"::1", true},       {"localhost", true},
        {"0.0.0.0", false},   {"192.168.10.254", false}, {"10.0.0.1", false}, {"::", false},
        {"128.0.0.1", false}, {"dsp.example", false},    {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimTcpServer::isLoopbackHost(c.host), c.loopback) << c.host;
        if (c.loopback) continue;
        SimProcessor sim;
        SimTcpServer server(sim);
        std::string error;
        // start refuses each non-loopback host, and its error text names loopback.
        EXPECT_FALSE(server.start(c.host, 0, &error)) << c.host;
        EXPECT_NE(error.find("loopback"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vexo::sim
