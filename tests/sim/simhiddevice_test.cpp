/*
 * Tests that SimHidDevice puts a SimProcessor on the virtual HID bus as a USB device and turns its
 * replies into reports. Each test starts the device through the fixture, finds and opens it with
 * UsbConsole by vendor and product, writes payloads as 65-byte reports and reads the answers back.
 * It then checks the bytes, the processor's snapshot counters or the device's fault counters.
 * Several tests follow the device as it unplugs and plugs again, after an upgrade or a forced
 * close, so the console reopens by listing the bus until the product reappears.
 */
#include "sim/simhiddevice.h"

#include <gtest/gtest.h>

#include <future>

#include "link/frame.h"
#include "simtestsupport.h"
#include "support/testsupport.h"

namespace vexo::sim {
namespace {

using vexo::test::bytes;
using vexo::test::hex;
using vexo::test::waitUntil;

// The console's end of the virtual USB link, kept minimal: open, write a payload as a report,
// read the next report.
class UsbConsole {
  public:
    explicit UsbConsole(VirtualHidBackend& bus) : bus_(bus) {}

    // Opens the device listed with vendor 1166 and `product`, waiting for it to appear.
    bool open(uint16_t product) {
        // Dropping the old handle first means a wait that fails leaves device_ null rather than
        // holding a device that may be gone.
        device_.reset();
        // Retries until a listing shows the product and opening its path succeeds; a matching
        // entry that fails to open ends that pass with false, so the next pass tries again.
        return waitUntil([&] {
            for (const auto& info : bus_.enumerate()) {
                if (info.vendorId == 1166 && info.productId == product) {
                    device_ = bus_.open(info.path);
                    return device_ != nullptr;
                }
            }
            return false;
        });
    }

    // device_ must already be open, since send uses it without a check; buildUsbReport writes the
    // length, payload and checksum into the report.
    bool send(const Payload& payload) {
        UsbReport report{};
        buildUsbReport(payload, report);
        return device_->write(report);
    }

    // The next input report as the 65 bytes of a ring slot (report number 0 first); nullopt
    // on timeout or when the device is gone.
    std::optional<UsbReport> readReport(int timeoutMs = 10000) {
        // The device hands back 64 bytes without the report number, so they are copied in from
        // index 1 and index 0 stays 0; any other count, including a negative one from a gone
        // device, ends in nullopt.
        std::array<uint8_t, 64> in{};
        if (device_->read(in, timeoutMs) != 64) return std::nullopt;
        UsbReport report{};
        std::copy(in.begin(), in.end(), report.begin() + 1);
        return report;
    }

    // The payloads of the next `count` reports; stops early on a timeout or a bad checksum.
    std::vector<Payload> readPayloads(size_t count) {
        std::vector<Payload> out;
        while (out.size() < count) {
            const auto report = readReport();
            if (!report) break;
            // A report whose length or checksum fails stops the loop, so the caller gets fewer
            // payloads than it asked for.
            const auto payload = usbReportPayload(*report);
            if (!payload) break;
            out.emplace_back(payload->begin(), payload->end());
        }
        return out;
    }

    // Waits until a read reports the device gone.
    bool waitGone() {
        std::array<uint8_t, 64> in{};
        // Repeats short 100 ms reads; only a negative result ends the wait with true.
        return waitUntil([&] { return device_->read(in, 100) < 0; });
    }

  private:
    VirtualHidBackend& bus_;
    std::unique_ptr<HidBackend::Device> device_;
};

class SimHidDeviceTest : public ::testing::Test {
  protected:
    void start(SimConfig config = {}, FaultOptions faults = {}) {
        sim = std::make_unique<SimProcessor>(config);
        device = std::make_unique<SimHidDevice>(*sim, bus, SimHidOptions{"virtual:dsp", faults});
        // ASSERT inside a void helper only returns from the helper, so the test goes on after a
        // failed start.
        ASSERT_TRUE(device->start());
    }
    void TearDown() override {
        // device is null when a test failed before start, so only a started device is stopped.
        if (device) device->stop();
    }

    // Declared before sim and device, so it is destroyed after them: members go in reverse order,
    // the device first, then the processor, then the bus the device refers to.
    VirtualHidBackend bus;
    std::unique_ptr<SimProcessor> sim;
    std::unique_ptr<SimHidDevice> device;
    // Built from bus, which is already constructed because it is declared earlier.
    UsbConsole console{bus};
};

TEST_F(SimHidDeviceTest, AnswersDeviceInfoWithExactReports) {
    start();
    const auto listed = bus.enumerate();
    ASSERT_EQ(listed.size(), 1u);
    // 0x048E and 0x5764 are 1166 and 22372 in decimal, the values UsbConsole::open looks for.
    EXPECT_EQ(listed[0].vendorId, 0x048E);
    EXPECT_EQ(listed[0].productId, 0x5764);

    ASSERT_TRUE(console.open(22372));
    ASSERT_TRUE(console.send({1, 20}));
    const auto info = console.readReport();
    ASSERT_TRUE(info);
    // Report number 0, length 20, the reply, its checksum, then zeros.
    EXPECT_EQ(hex(std::span(*info).first(23)),
              "00 14 01 14 00 56 34 41 2D 53 49 4D 2D 31 2E 30 30 00 00 01 00 00 E3");
    // Everything after the checksum at index 22 up to byte 64 is zero.
    EXPECT_TRUE(std::all_of(info->begin() + 23, info->end(), [](uint8_t b) { return b == 0; }));
    const auto media = console.readPayloads(1);
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(hex(media[0]), "02 14 00 4D 2D 53 49 4D 2D 31 2E 30 30 00");
}

TEST_F(SimHidDeviceTest, ReadBackComesAsSeventyFivePlusEightReports) {
    start();
    ASSERT_TRUE(console.open(22372));
    // The whole EqUser read-back: packets 0..73 carry 32 data bytes after code and index, packet
    // 74 carries 3, so 74*32+3 = 2371 bytes.
    ASSERT_TRUE(console.send(bytes("0F 4B FF")));
    const auto packets = console.readPayloads(75);
    ASSERT_EQ(packets.size(), 75u);
    std::vector<uint8_t> data;
    for (size_t i = 0; i < packets.size(); ++i) {
        ASSERT_EQ(packets[i][1], i);
        ASSERT_EQ(packets[i].size(), i == 74 ? 5u : 34u);
        data.insert(data.end(), packets[i].begin() + 2, packets[i].end());
    }
    const SimState s = sim->snapshot();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), s.eqUser.begin(), s.eqUser.end()));

    // Code 19 reads EqUser2 back in 8 packets; the last holds 13 data bytes after its two header
    // bytes, hence 15.
    ASSERT_TRUE(console.send({19}));
    const auto packets2 = console.readPayloads(8);
    ASSERT_EQ(packets2.size(), 8u);
    EXPECT_EQ(packets2[7].size(), 15u);
}

TEST_F(SimHidDeviceTest, ABadReportIsCountedAndTheNextOneAnswered) {
    start();
    ASSERT_TRUE(console.open(22372));
    UsbReport bad{};
    buildUsbReport(bytes("01 14"), bad);
    // For payload 01 14 the report is 0, length 2, the two bytes, then the checksum at index 4, so
    // adding one breaks only the sum.
    bad[4] = uint8_t(bad[4] + 1);  // checksum
    UsbReport tooLong{};
    // A length of 63 fills indices 2..64 and leaves no byte of the 65 for a checksum.
    tooLong[1] = 63;
    UsbReport numbered{};
    buildUsbReport(bytes("01 14"), numbered);
    numbered[0] = 1;  // the processor has no numbered reports
    for (const UsbReport& r : {bad, tooLong, numbered}) {
        // Each faulty report goes in through its own handle on the same path; none may be
        // answered, and the good request after them still gets both replies.
        auto d = bus.open("virtual:dsp");
        ASSERT_TRUE(d->write(r));
    }
    ASSERT_TRUE(console.send({1, 20}));
    EXPECT_EQ(console.readPayloads(2).size(), 2u);
    const SimState s = sim->snapshot();
    EXPECT_EQ(s.counters.badFrames, 3u);
    // Only the good request reaches the processor; the three faulty reports are counted as bad
    // frames instead.
    EXPECT_EQ(s.counters.received[1], 1u);
}

TEST_F(SimHidDeviceTest, UpgradeByReplugMovesToTheUpgradeProductAndBack) {
    SimConfig config;
    config.usbUpgradeAnnounce = UsbUpgradeAnnounce::Replug;
    start(config);
    ASSERT_TRUE(console.open(22372));
    // With Replug, code 20 makes the device unplug and come back as product 22607 instead of
    // sending a notice.
    ASSERT_TRUE(console.send({20}));
    EXPECT_TRUE(console.waitGone());
    ASSERT_TRUE(console.open(22607));
    EXPECT_EQ(device->productId(), 22607);

    const auto data = test::firmwareData(999);
    const auto requests = test::playUpgrade(
        [&](Payload p) {
            console.send(p);
            // The closing 255 payload gets no answer, so reading one would only wait out the
            // timeout.
            if (p == Payload{255}) return std::vector<Payload>{};
            return console.readPayloads(1);
        },
        data, SimProcessor::kUsbBlockSize, frameChecksum(data));
    ASSERT_EQ(requests.size(), 18u + 2u);
    EXPECT_EQ(hex(requests.back()), "FF FF FF");

    EXPECT_TRUE(console.waitGone());  // restarts after the acknowledgement
    ASSERT_TRUE(console.open(22372));
    // Three plugs: one at start, one as the upgrade product, and one as the normal product after
    // the restart.
    EXPECT_EQ(device->plugCount(), 3u);
    const SimState s = sim->snapshot();
    EXPECT_TRUE(s.firmwareSumMatched.value_or(false));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), s.receivedFirmware.begin()));
    ASSERT_TRUE(console.send({1, 20}));
    EXPECT_EQ(console.readPayloads(2).size(), 2u);
}

TEST_F(SimHidDeviceTest, UpgradeByNoticeStaysOnTheSameDevice) {
    start();
    ASSERT_TRUE(console.open(22372));
    // With the default announce, code 20 is answered by a single FE payload on the same handle,
    // and nothing is replugged.
    ASSERT_TRUE(console.send({20}));
    const auto notice = console.readPayloads(1);
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(hex(notice[0]), "FE");
    ASSERT_TRUE(console.send({252}));
    const auto first = console.readPayloads(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(hex(first[0]), "FF 00 00");
    EXPECT_EQ(device->plugCount(), 1u);
}

TEST_F(SimHidDeviceTest, AProcessorFoundInUpgradeModeShowsTheUpgradeProduct) {
    SimConfig config;
    config.startInUpgradeMode = true;
    start(config);
    EXPECT_EQ(device->productId(), 22607);
    ASSERT_TRUE(console.open(22607));
}

TEST_F(SimHidDeviceTest, CloseAfterUnplugsOnceTheFramesAreAnsweredAndComesBack) {
    FaultOptions faults;
    // After two frames from the console are answered, the device unplugs and then plugs back.
    faults.closeAfter = 2;
    start({}, faults);
    ASSERT_TRUE(console.open(22372));
    ASSERT_TRUE(console.send({1, 20}));
    EXPECT_EQ(console.readPayloads(2).size(), 2u);
    ASSERT_TRUE(console.send({1, 20}));
    // The second frame is answered, then the device goes; like hidraw through hidapi, a
    // handle of a device that is gone fails at once, so the answer may not be read.
    EXPECT_TRUE(console.waitGone());
    // Two requests with two replies each make four frames sent, whether or not the console read
    // the last two.
    EXPECT_EQ(device->faults().framesSent(), 4u);
    ASSERT_TRUE(console.open(22372));
    EXPECT_TRUE(waitUntil([&] { return device->plugCount() == 2; }));
    ASSERT_TRUE(console.send({1, 20}));
    EXPECT_EQ(console.readPayloads(2).size(), 2u);
}

TEST_F(SimHidDeviceTest, CorruptedReportsFailTheirChecksum) {
    FaultOptions faults;
    // Every report is corrupted, yet only its checksum fails: the reply code at index 2 still
    // reads 1, then 2.
    faults.corruptFraction = 1.0;
    start({}, faults);
    ASSERT_TRUE(console.open(22372));
    ASSERT_TRUE(console.send({1, 20}));
    for (int i = 0; i < 2; ++i) {
        const auto report = console.readReport();
        ASSERT_TRUE(report);
        EXPECT_EQ((*report)[2], i == 0 ? 1 : 2);  // the payload itself is intact
        EXPECT_FALSE(usbReportPayload(*report)) << hex(*report);
    }
    EXPECT_TRUE(waitUntil([&] { return device->faults().framesCorrupted() == 2; }));
}

TEST_F(SimHidDeviceTest, PacedAnswersArriveWholeAndStopDoesNotWaitForThem) {
    FaultOptions faults;
    faults.pace = std::chrono::milliseconds(1);
    start({}, faults);
    ASSERT_TRUE(console.open(22372));
    ASSERT_TRUE(console.send({19}));
    const auto packets = console.readPayloads(8);
    ASSERT_EQ(packets.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(packets[i][1], i);

    // With a long pace a read-back would take minutes; stop must cut it short.
    device->stop();
    faults.pace = std::chrono::milliseconds(5000);
    // A new device on the same processor and bus, made after the old one was stopped.
    device = std::make_unique<SimHidDevice>(*sim, bus, SimHidOptions{"virtual:dsp", faults});
    ASSERT_TRUE(device->start());
    ASSERT_TRUE(console.open(22372));
    ASSERT_TRUE(console.send(bytes("0F 4B FF")));
    ASSERT_EQ(console.readPayloads(1).size(), 1u);  // the first packet, then the long pause
    // stop runs on another thread, so a stop held up by the 5000 ms pause shows as the 4 s wait
    // timing out instead of blocking the test.
    auto stopped = std::async(std::launch::async, [&] { device->stop(); });
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(4)), std::future_status::ready);
}

TEST_F(SimHidDeviceTest, SilentActsButSendsNothing) {
    FaultOptions faults;
    faults.silent = true;
    start({}, faults);
    ASSERT_TRUE(console.open(22372));
    ASSERT_TRUE(console.send({1, 20}));
    // A command without an answer: once it is handled, the silent answer before it is over.
    ASSERT_TRUE(console.send({16, 9}));
    ASSERT_TRUE(sim->waitFor([](const SimState& s) { return s.inputSource == 9; },
                             std::chrono::seconds(10)));
    // Only the one device-info request reached the processor; the silent fault kept its two
    // replies off the link.
    EXPECT_EQ(sim->snapshot().counters.received[1], 1u);
    device->faults().setSilent(false);
    ASSERT_TRUE(console.send({26}));
    const auto first = console.readPayloads(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0][0], 13);  // a slot name: nothing of the silent answer was queued
}

TEST_F(SimHidDeviceTest, StopUnplugsAndStartTwiceIsRefused) {
    start();
    // A second start on a running device returns false.
    EXPECT_FALSE(device->start());
    ASSERT_TRUE(console.open(22372));
    device->stop();
    // After stop the bus lists nothing, and the handle already open reads as gone.
    EXPECT_TRUE(bus.enumerate().empty());
    EXPECT_FALSE(device->plugged());
    EXPECT_TRUE(console.waitGone());
}

}  // namespace
}  // namespace vexo::sim
