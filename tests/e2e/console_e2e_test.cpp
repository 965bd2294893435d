// The console core on its real links against the simulated processor: a connection, its
// read-back and synchronisation, losing and finding the link again, the firmware upgrade, and
// the rule that only one link is used at a time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "consolerig.h"
#include "model/deviceimages.h"
#include "protocol/firmwareupgrade.h"
#include "rawpeers.h"
#include "support/testsupport.h"

namespace vexo::test {
namespace {

using namespace std::chrono_literals;

const char* transportName(Transport t) { return t == Transport::Usb ? "Usb" : "Wifi"; }

RigOptions rigFor(Transport t, std::chrono::milliseconds pace = 0ms) {
    RigOptions o;
    o.usb = t == Transport::Usb;
    o.wifi = t == Transport::Wifi;
    o.faults.pace = pace;
    return o;
}

// Writes `image` into the simulated processor as the console would, chunk by chunk.
void loadProcessor(sim::SimProcessor& processor, const EqUserImage& image) {
    for (size_t offset = 0; offset < image.size(); offset += 56) {
        const size_t n = std::min<size_t>(56, image.size() - offset);
        std::vector<uint8_t> p = {17, uint8_t(offset >> 8), uint8_t(offset), uint8_t(n)};
        p.insert(p.end(), image.begin() + long(offset), image.begin() + long(offset + n));
        ASSERT_FALSE(processor.handle(p, sim::Link::Usb).restart);
    }
}

// A processor setting that differs from the defaults in the first, a middle and the last of
// the 75 read-back packets.
struct ProcessorSettings {
    int gainCh1Band0 = 150 + 42;
    int freqCh6Band15 = 0;
    int lowPassSlopeCh12 = 0;
};

ProcessorSettings changeSettings(const ParameterModel& defaults, ParameterModel& m) {
    ProcessorSettings s;
    m = defaults;
    s.freqCh6Band15 = defaults.bandFreq[5][15] == 1000 ? 1200 : 1000;
    s.lowPassSlopeCh12 = defaults.lowPassSlope[11] == 3 ? 4 : 3;
    m.bandGain[0][0] = s.gainCh1Band0;
    m.bandFreq[5][15] = s.freqCh6Band15;
    m.lowPassSlope[11] = s.lowPassSlopeCh12;
    return s;
}

struct ReadbackCase {
    const char* name;
    Transport transport;
    std::chrono::milliseconds pace;  // between the processor's frames; 0 back to back
};

class ConsoleReadbackTest : public ::testing::TestWithParam<ReadbackCase> {};

// The whole read-back arrives: 75 EqUser packets back to back (or paced), then EqUser2, and
// the model holds the processor's settings before synchronisation starts.
TEST_P(ConsoleReadbackTest, ConnectionLeadsToDeviceInfoFullReadbackAndSynchronisation) {
    const Transport t = GetParam().transport;
    ConsoleRig rig(rigFor(t, GetParam().pace));
    ParameterModel processorModel;
    processorModel.deviceModel = rig.processor.deviceModel();
    resetToDefaults(processorModel);
    const ParameterModel defaults = processorModel;
    const ProcessorSettings settings = changeSettings(defaults, processorModel);
    EqUserImage image{};
    buildEqUser(processorModel, image);
    loadProcessor(rig.processor, image);

    std::string error;
    ASSERT_TRUE(rig.start(&error)) << error;
    ASSERT_TRUE(rig.runUntilSynchronised(t)) << rig.lastEvents();

    const EventLog& log = rig.log;
    const int info = log.find(messageEvent(ConsoleMessage::DeviceInfoFirst, 0, 0));
    const int eqUser = log.find(messageEvent(ConsoleMessage::EqUserRead, int(t), 0));
    const int eqUser2 = log.find(messageEvent(ConsoleMessage::EqUser2Read, int(t), 0));
    const int sync = log.find(timerEvent(TimerId::Sync, true));
    ASSERT_GE(info, 0);
    EXPECT_LT(info, eqUser);
    EXPECT_LT(eqUser, eqUser2);
    EXPECT_LT(eqUser2, sync);
    EXPECT_EQ(rig.window.versionTexts.size(), 1u);
    EXPECT_EQ(rig.model.deviceModel.load(), rig.processor.deviceModel());

    const sim::SimState state = rig.processor.snapshot();
    EXPECT_EQ(state.counters.received[15], 1u) << "one ReadEqUserRequest: no packet was missing";
    EXPECT_TRUE(rig.core.images().eqUser == state.eqUser);
    EXPECT_TRUE(rig.core.images().eqUser2 == state.eqUser2);
    EXPECT_EQ(rig.model.bandGain[0][0], settings.gainCh1Band0);
    EXPECT_EQ(rig.model.bandFreq[5][15], settings.freqCh6Band15);
    EXPECT_EQ(rig.model.lowPassSlope[11], settings.lowPassSlopeCh12);
    EXPECT_EQ(rig.core.link().transferProgress(), 1000u);
    EXPECT_EQ(rig.bus.droppedInputReports(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Links, ConsoleReadbackTest,
                         ::testing::Values(ReadbackCase{"UsbBurst", Transport::Usb, 0ms},
                                           ReadbackCase{"UsbPaced", Transport::Usb, 2ms},
                                           ReadbackCase{"WifiBurst", Transport::Wifi, 0ms},
                                           ReadbackCase{"WifiPaced", Transport::Wifi, 2ms}),
                         [](const auto& info) { return std::string(info.param.name); });

class ConsoleLinkTest : public ::testing::TestWithParam<Transport> {};

TEST_P(ConsoleLinkTest, ModelChangeReachesTheProcessorWithinAFewSyncTicks) {
    const Transport t = GetParam();
    ConsoleRig rig(rigFor(t));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runUntilSynchronised(t)) << rig.lastEvents();
    const uint32_t chunksBefore = rig.processor.snapshot().counters.received[17];

    // Two changes in two chunks (1 and 42): one chunk per tick.
    rig.model.bandGain[0][0] = 150 - 35;
    rig.model.lowPassSlope[11] = rig.model.lowPassSlope[11] == 2 ? 5 : 2;
    EqUserImage expected{};
    buildEqUser(rig.model, expected);
    const int ticksBefore = rig.log.count("tick 10");
    ASSERT_TRUE(rig.runUntil([&] { return rig.processor.snapshot().eqUser == expected; }, 10s));
    EXPECT_LE(rig.log.count("tick 10") - ticksBefore, 5);
    EXPECT_EQ(rig.processor.snapshot().counters.received[17] - chunksBefore, 2u);
}

// Losing the link (the device unplugged, the TCP connection dropped by the processor) and
// finding it again runs the read-back again, which brings what changed on the processor
// meanwhile.
TEST_P(ConsoleLinkTest, LinkLostAndFoundAgainRunsTheReadbackAgain) {
    const Transport t = GetParam();
    ConsoleRig rig(rigFor(t));
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runUntilSynchronised(t)) << rig.lastEvents();

    if (t == Transport::Usb) {
        rig.device.stop();
        ASSERT_TRUE(
            rig.runUntil([&] { return !rig.core.link().usbConnected() && !rig.syncRunning(); }));
    } else {
        const uint16_t port = rig.server.port();
        rig.server.stop();
        ASSERT_TRUE(rig.runUntil([&] { return !rig.core.link().wifiConnected(); }));
        std::string error;
        ASSERT_TRUE(rig.server.start("127.0.0.1", port, &error)) << error;
    }
    ParameterModel changed = rig.model;
    changed.bandGain[3][7] = rig.model.bandGain[3][7] == 100 ? 110 : 100;
    EqUserImage image{};
    buildEqUser(changed, image);
    loadProcessor(rig.processor, image);
    if (t == Transport::Usb) {
        ASSERT_TRUE(rig.device.start());
    }

    ASSERT_TRUE(rig.runUntilSynchronised(t, 2)) << rig.lastEvents();
    EXPECT_EQ(rig.window.versionTexts.size(), 2u);
    EXPECT_EQ(rig.model.bandGain[3][7], changed.bandGain[3][7]);
    EXPECT_TRUE(rig.core.images().eqUser == rig.processor.snapshot().eqUser);
}

// The firmware upgrade end to end: the image file chosen, the processor asked into upgrade
// mode, every block asked for and sent, the checksum, the end, and the processor's restart,
// after which the console reads the settings back again.
struct UpgradeCase {
    const char* name;
    Transport transport;
    sim::UsbUpgradeAnnounce announce;
    bool windowAsked;  // the window gets UpgradeReady (Wi-Fi notice, or the device reappearing)
};

class ConsoleUpgradeTest : public ::testing::TestWithParam<UpgradeCase> {
  protected:
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                 ("vexo-e2e-" + std::to_string(::getpid()) + "-" + GetParam().name);
};

TEST_P(ConsoleUpgradeTest, ImageReachesTheProcessorAndTheConsoleReconnects) {
    const Transport t = GetParam().transport;
    RigOptions options = rigFor(t);
    options.sim.usbUpgradeAnnounce = GetParam().announce;
    ConsoleRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runUntilSynchronised(t)) << rig.lastEvents();

    // 1000 bytes: 999 data bytes and their sum (18 USB blocks, 2 Wi-Fi frames).
    std::vector<uint8_t> file(1000);
    for (size_t i = 0; i + 1 < file.size(); ++i) file[i] = uint8_t(i * 31 + (i >> 7));
    file.back() = frameChecksum(std::span(file).first(file.size() - 1));
    std::filesystem::create_directories(dir_);
    const auto path = dir_ / std::string(firmwareImageName(rig.model.deviceModel.load()));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    rig.host.onChooseFile = [&] { return path.string(); };
    ASSERT_EQ(rig.core.chooseFirmwareImage(), ImageCheck::Accepted);

    ASSERT_TRUE(rig.runUntil([&] { return rig.processor.snapshot().upgradesCompleted == 1; }));
    ASSERT_TRUE(rig.runUntilSynchronised(t, 2)) << rig.lastEvents();

    const sim::SimState state = rig.processor.snapshot();
    ASSERT_TRUE(state.firmwareSumMatched.has_value());
    EXPECT_TRUE(*state.firmwareSumMatched);
    const size_t block = t == Transport::Usb ? 56 : 512;
    ASSERT_EQ(state.receivedFirmware.size(), (999 + block - 1) / block * block);
    EXPECT_EQ(hex(std::span(state.receivedFirmware).first(999)), hex(std::span(file).first(999)));
    for (size_t i = 999; i < state.receivedFirmware.size(); ++i) {
        EXPECT_EQ(state.receivedFirmware[i], 0xFF) << i;
    }
    EXPECT_FALSE(rig.core.link().upgradeActive());
    EXPECT_EQ(rig.log.count(messageEvent(ConsoleMessage::UpgradeReady, 0, 0)),
              GetParam().windowAsked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Links, ConsoleUpgradeTest,
                         ::testing::Values(UpgradeCase{"UsbNotice", Transport::Usb,
                                                       sim::UsbUpgradeAnnounce::Notice, false},
                                           UpgradeCase{"UsbReplug", Transport::Usb,
                                                       sim::UsbUpgradeAnnounce::Replug, true},
                                           UpgradeCase{"Wifi", Transport::Wifi,
                                                       sim::UsbUpgradeAnnounce::Notice, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A corrupted frame from the processor is skipped and the next one is used, on each link.
TEST_P(ConsoleLinkTest, CorruptedFrameIsSkippedAndTheNextOneUsed) {
    const Transport t = GetParam();
    EventLog log;
    TestHost host{log};
    ParameterModel model;
    resetToDefaults(model);
    ConsoleCore core{model, host};
    TestWindow window{core, host};
    VirtualHidBackend bus;
    RawHidDevice dsp(bus, "virtual:dsp", 1166, 22372);
    RawTcpPeer peer;
    ConsoleLinks::Options options;
    if (t == Transport::Usb) {
        ASSERT_TRUE(dsp.plug());
    } else {
        options.wifi.address = *parseWifiSetting(peer.address());
        options.wifi.reconnectPause = 50ms;
    }
    ConsoleLinks links(core, bus, options);
    links.start();

    // ChannelNameReply for CH2 with its checksum off by one, then one for CH3.
    std::vector<uint8_t> bad = {15, 1, 'B', 'a', 'd'};
    std::vector<uint8_t> good = {15, 2, 'S', 'u', 'b'};
    bad.resize(22);
    good.resize(22);
    if (t == Transport::Usb) {
        ASSERT_TRUE(window.runUntil(
            [&] {
                return core.link().usbConnected() && !core.hidSendRing().resetPending() &&
                       !core.hidReceiveRing().resetPending();
            },
            10s, false));
        ASSERT_TRUE(dsp.deliver(bad, true));
        ASSERT_TRUE(dsp.deliver(good));
    } else {
        ASSERT_TRUE(peer.accept());
        std::vector<uint8_t> stream = deviceFrame(bad);
        stream.back() ^= 0x01;
        const auto g = deviceFrame(good);
        stream.insert(stream.end(), g.begin(), g.end());
        ASSERT_TRUE(peer.send(stream));
    }
    const std::string ch3 = messageEvent(ConsoleMessage::ChannelName, 2, 2);
    ASSERT_TRUE(window.runUntil([&] { return log.count(ch3) == 1; }, 10s, false));
    EXPECT_EQ(log.count(messageEvent(ConsoleMessage::ChannelName, 1, 1)), 0);
    EXPECT_EQ(core.channelName(1), "");
    EXPECT_EQ(core.channelName(2), "Sub");
    links.stop();
}

INSTANTIATE_TEST_SUITE_P(Links, ConsoleLinkTest, ::testing::Values(Transport::Usb, Transport::Wifi),
                         [](const auto& info) { return std::string(transportName(info.param)); });

// Only one link at a time: while the USB device is open the Wi-Fi link makes no attempt (the
// server sees no connection); once the device is gone, the Wi-Fi link connects and the
// read-back runs over it.
TEST(ConsoleBothLinks, WithUsbConnectedNoTcpConnectionIsAttempted) {
    RigOptions options;
    options.usb = true;
    options.wifi = true;
    options.links.wifi.usbConnectedPause = 200ms;  // more passes of the connect thread to watch
    ConsoleRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runUntilSynchronised(Transport::Usb));

    const uint64_t cycles = rig.links->wifi().connectCycles();
    ASSERT_TRUE(rig.runUntil([&] { return rig.links->wifi().connectCycles() >= cycles + 3; }));
    EXPECT_EQ(rig.links->wifi().connectAttempts(), 0u);
    EXPECT_EQ(rig.server.connectionsAccepted(), 0u);

    rig.device.stop();
    ASSERT_TRUE(rig.runUntilSynchronised(Transport::Wifi));
    EXPECT_EQ(rig.server.connectionsAccepted(), 1u);
    EXPECT_FALSE(rig.core.link().usbConnected());
}

}  // namespace
}  // namespace vexo::test
