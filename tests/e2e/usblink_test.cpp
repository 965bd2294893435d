// The USB HID link's threads on the virtual bus, with bare devices: search, open, reports in
// and out, the ring resets, removal and the search after it.

#include "link/usblink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/virtualhidbackend.h"
#include "model/parametermodel.h"
#include "protocol/consolecore.h"
#include "protocol/testhost.h"
#include "protocol/testwindow.h"
#include "rawpeers.h"
#include "support/testsupport.h"

namespace vexo::test {
namespace {

using namespace std::chrono_literals;

// Refuses the first `refusals` opens, as a device without access rights would.
class RefusingBackend : public HidBackend {
  public:
    RefusingBackend(HidBackend& inner, int refusals) : inner_(inner), refusals_(refusals) {}
    std::vector<DeviceInfo> enumerate() override { return inner_.enumerate(); }
    std::unique_ptr<Device> open(const std::string& path) override {
        ++opens_;
        if (refusals_.fetch_sub(1) > 0) return nullptr;
        return inner_.open(path);
    }
    int opens() const { return opens_.load(); }

  private:
    HidBackend& inner_;
    std::atomic<int> refusals_;
    std::atomic<int> opens_{0};
};

class UsbLinkTest : public ::testing::Test {
  protected:
    UsbLinkTest() { resetToDefaults(model); }

    void startLink(HidBackend* backend = nullptr) {
        UsbLink::Options options;
        options.readTimeout = 50ms;  // quicker stop; the behaviour does not depend on it
        link = std::make_unique<UsbLink>(backend ? *backend : bus, core.link(), core.hidSendRing(),
                                         core.hidReceiveRing(), host, options);
        core.setCloseUsbDevice([this] { link->closeUsbDevice(); });
        link->start();
    }

    // Waits for the connection and then carries out the reset of HidReceiveRing that it asked
    // for, as the USB parser would at once.
    bool waitConnected() {
        if (!waitUntil([&] { return core.link().usbConnected(); })) return false;
        core.hidReceiveRing().front();
        return true;
    }
    // Waits until the writer has carried out the reset asked for at the connection, so that a
    // frame queued now is not dropped with the old ones.
    bool waitSendRingReset() {
        return waitUntil([&] { return !core.hidSendRing().resetPending(); });
    }

    // Takes the next report from HidReceiveRing, as the USB parser would.
    std::optional<UsbReport> takeReceived(std::chrono::milliseconds timeout = 10s) {
        std::optional<UsbReport> out;
        waitUntil(
            [&] {
                const UsbReport* r = core.hidReceiveRing().front();
                if (r == nullptr) return false;
                out = *r;
                core.hidReceiveRing().pop();
                return true;
            },
            timeout);
        return out;
    }

    // Puts a frame straight into a ring, as a producer that ran before this connection did.
    void leaveInSendRing(std::string_view payloadHex) {
        UsbReport* slot = core.hidSendRing().claim();
        ASSERT_NE(slot, nullptr);
        buildUsbReport(bytes(payloadHex), *slot);
        core.hidSendRing().publish();
    }
    void leaveInReceiveRing(std::string_view payloadHex) {
        UsbReport* slot = core.hidReceiveRing().claim();
        ASSERT_NE(slot, nullptr);
        *slot = UsbReport{};
        buildUsbReport(bytes(payloadHex), *slot);
        core.hidReceiveRing().publish();
    }

    static std::string reportHex(std::string_view payloadHex) {
        UsbReport report{};
        buildUsbReport(bytes(payloadHex), report);
        return hex(report);
    }

    EventLog log;
    TestHost host{log};
    ParameterModel model;
    ConsoleCore core{model, host};  // parser threads not started: the test takes the reports
    TestWindow window{core, host};
    VirtualHidBackend bus;
    std::unique_ptr<UsbLink> link;  // declared last: stops first
};

TEST_F(UsbLinkTest, OpensTheProcessorAmongOtherDevicesAndStoresItsReportsInOrder) {
    RawHidDevice mouse(bus, "virtual:mouse", 0x046D, 0xC077);
    RawHidDevice dsp(bus, "virtual:dsp", 1166, 22372);
    ASSERT_TRUE(mouse.plug());
    ASSERT_TRUE(dsp.plug());
    startLink();
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(link->devicePath(), "virtual:dsp");
    EXPECT_EQ(core.link().usbConnectionSerial(), 1u);

    const std::vector<std::string> payloads = {"0F 01 02", "04 4A 01 02 03", "0A"};
    for (const std::string& p : payloads) ASSERT_TRUE(dsp.deliver(bytes(p)));
    for (const std::string& p : payloads) {
        const auto report = takeReceived();
        ASSERT_TRUE(report) << p;
        // Report number 0, then the 64 bytes exactly as the device delivered them.
        EXPECT_EQ(hex(*report), reportHex(p));
    }
}

struct ModeCase {
    const char* name;
    uint16_t product;
    bool upgradeMode;
};

class UsbLinkModeTest : public UsbLinkTest, public ::testing::WithParamInterface<ModeCase> {};

// Normal mode discards what an earlier connection left in both USB rings; upgrade mode keeps
// the rings and tells the window once.
TEST_P(UsbLinkModeTest, NormalModeResetsTheRingsUpgradeModeKeepsThemAndTellsTheWindow) {
    const bool upgrade = GetParam().upgradeMode;
    leaveInSendRing("0D 01");
    leaveInSendRing("0D 02");
    leaveInReceiveRing("0A");
    RawHidDevice dsp(bus, "virtual:dsp", 1166, GetParam().product);
    ASSERT_TRUE(dsp.plug());
    startLink();
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(waitSendRingReset());

    ASSERT_EQ(core.commands().DeviceInfoRequest(), SendResult::Queued);
    const std::vector<std::string> expected =
        upgrade ? std::vector<std::string>{"0D 01", "0D 02", "01 14"}
                : std::vector<std::string>{"01 14"};
    ASSERT_TRUE(waitUntil([&] { return dsp.written().size() >= expected.size(); }));
    EXPECT_EQ(dsp.payloads(), expected);

    ASSERT_TRUE(dsp.deliver(bytes("0F 07")));
    const auto first = takeReceived();
    ASSERT_TRUE(first);
    EXPECT_EQ(hex(*first), reportHex(upgrade ? "0A" : "0F 07"));

    const std::string upgradeReady = messageEvent(ConsoleMessage::UpgradeReady, 0, 0);
    if (upgrade) {
        ASSERT_TRUE(window.runUntil([&] { return log.count(upgradeReady) > 0; }, 10s, false));
    }
    host.pump();
    EXPECT_EQ(log.count(upgradeReady), upgrade ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Products, UsbLinkModeTest,
                         ::testing::Values(ModeCase{"Normal", 22372, false},
                                           ModeCase{"Upgrade", 22607, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbLinkTest, ForeignProductShowsTheNoticeOnceThenClosesWhileTheSearchGoesOn) {
    RawHidDevice foreign(bus, "virtual:a-foreign", 1166, 22000);
    RawHidDevice dsp(bus, "virtual:b-dsp", 1166, 22372);
    ASSERT_TRUE(foreign.plug());
    ASSERT_TRUE(dsp.plug());
    startLink();
    // The notice waits for the user, the search does not.
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(link->devicePath(), "virtual:b-dsp");

    const std::string box = boxEvent(MessageKind::ForeignDevice);
    const std::string close = messageEvent(ConsoleMessage::Close, 0, 0);
    ASSERT_TRUE(window.runUntil([&] { return log.find(close) >= 0; }, 10s, false));
    ASSERT_GE(log.find(box), 0);
    EXPECT_LT(log.find(box), log.find(close)) << "the window closes only once the box is gone";

    // Later passes see the foreign device again without a second notice.
    dsp.unplug();
    ASSERT_TRUE(window.runUntil([&] { return !core.link().usbConnected(); }, 10s, false));
    const uint64_t passes = link->searchPasses();
    ASSERT_TRUE(waitUntil([&] { return link->searchPasses() >= passes + 2; }));
    host.pump();
    EXPECT_EQ(log.count(box), 1);
}

TEST_F(UsbLinkTest, OtherVendorsAreNotTouched) {
    RawHidDevice other(bus, "virtual:other", 0x1234, 22372);
    ASSERT_TRUE(other.plug());
    startLink();
    ASSERT_TRUE(waitUntil([&] { return link->searchPasses() >= 3; }));
    host.pump();
    EXPECT_FALSE(core.link().usbConnected());
    EXPECT_EQ(core.link().usbConnectionSerial(), 0u);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(UsbLinkTest, DeviceThatCannotBeOpenedIsNotTakenAsConnected) {
    RefusingBackend refusing(bus, 2);
    RawHidDevice dsp(bus, "virtual:dsp", 1166, 22372);
    ASSERT_TRUE(dsp.plug());
    startLink(&refusing);
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(refusing.opens(), 3);
    EXPECT_GE(link->searchPasses(), 3u);
    // Only the open that worked began a connection.
    EXPECT_EQ(core.link().usbConnectionSerial(), 1u);
}

// A second processor plugged in while one is open is left alone; when the first is removed,
// the removal handler runs once for it and the search opens the second.
TEST_F(UsbLinkTest, RemovalRunsTheHandlerOnceAndTheSearchThenFindsTheNextDevice) {
    RawHidDevice first(bus, "virtual:dsp-1", 1166, 22372);
    RawHidDevice second(bus, "virtual:dsp-2", 1166, 22372);
    ASSERT_TRUE(first.plug());
    startLink();
    ASSERT_TRUE(waitConnected());
    const uint32_t serial = core.link().usbConnectionSerial();
    ASSERT_TRUE(second.plug());

    first.unplug();
    // A command queued meanwhile meets the failed device too; still one notice.
    core.commands().DeviceInfoRequest();
    ASSERT_TRUE(window.runUntil([&] { return !core.link().usbConnected(); }, 10s, false));
    EXPECT_EQ(log.count(messageEvent(ConsoleMessage::UsbRemoved, int(serial), 0)), 1);
    EXPECT_GE(log.find(timerEvent(TimerId::Sync, false)), 0);
    EXPECT_EQ(core.link().transferProgress(), 1000u);

    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(core.link().usbConnectionSerial(), serial + 1);
    EXPECT_EQ(link->devicePath(), "virtual:dsp-2");
    ASSERT_TRUE(second.deliver(bytes("0F 09")));
    const auto report = takeReceived();
    ASSERT_TRUE(report);
    EXPECT_EQ(hex(*report), reportHex("0F 09"));
    host.pump();
    EXPECT_EQ(log.count(messageEvent(ConsoleMessage::UsbRemoved, int(serial + 1), 0)), 0);
}

TEST_F(UsbLinkTest, WriterSendsTheQueuedReportsInOrderOnePer5Ms) {
    RawHidDevice dsp(bus, "virtual:dsp", 1166, 22372);
    ASSERT_TRUE(dsp.plug());
    startLink();
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(waitSendRingReset());

    constexpr int kReports = 20;
    const auto start = RawHidDevice::Clock::now();
    std::vector<std::string> queued;
    for (int i = 0; i < kReports; ++i) {
        const std::vector<uint8_t> payload = {0x1E, uint8_t(i)};
        queued.push_back(hex(payload));
        leaveInSendRing(hex(payload));
    }
    ASSERT_TRUE(waitUntil([&] { return dsp.written().size() >= size_t(kReports); }));
    EXPECT_EQ(dsp.payloads(), queued);
    // The writer hands over one report and then keeps its 5 ms pace before the next.
    EXPECT_GE(dsp.written().back().at - start, (kReports - 1) * 5ms);
}

TEST_F(UsbLinkTest, ReaderWaitsForAFreeSlotInsteadOfOverwriting) {
    RawHidDevice dsp(bus, "virtual:dsp", 1166, 22372);
    ASSERT_TRUE(dsp.plug());
    startLink();
    ASSERT_TRUE(waitConnected());

    constexpr int kReports = 60;  // more than the ring holds
    for (int i = 0; i < kReports; ++i)
        ASSERT_TRUE(dsp.deliver(std::vector<uint8_t>{0x1E, uint8_t(i)}));
    ASSERT_TRUE(waitUntil([&] { return core.hidReceiveRing().full(); }));
    for (int i = 0; i < kReports; ++i) {
        const auto report = takeReceived();
        ASSERT_TRUE(report) << i;
        EXPECT_EQ(hex(*report), reportHex(hex(std::vector<uint8_t>{0x1E, uint8_t(i)})));
    }
    EXPECT_EQ(bus.droppedInputReports(), 0u);
}

TEST_F(UsbLinkTest, NoSearchWhileTheWifiLinkIsUp) {
    core.link().setWifiState(kWifiConnected);
    RawHidDevice dsp(bus, "virtual:dsp", 1166, 22372);
    ASSERT_TRUE(dsp.plug());
    startLink();
    EXPECT_FALSE(waitUntil([&] { return core.link().usbConnected(); }, 300ms));
    EXPECT_EQ(link->searchPasses(), 0u);

    core.link().setWifiState(kWifiDisconnected);
    EXPECT_TRUE(waitConnected());
}

}  // namespace
}  // namespace vexo::test
