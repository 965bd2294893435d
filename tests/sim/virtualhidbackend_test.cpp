/*
 * Exercises the in-process HID bus. plug registers a path with a handler playing the device side,
 * and open returns handles whose 65-byte writes reach that handler on the writing thread. deliver
 * queues a 64-byte input report for every handle open at that moment, and read returns them in
 * order with a timeout. The tests cover listing, per-handle copies, the queue limit, and how
 * unplug, replug and the bus's destruction leave old handles failing.
 */
#include "link/virtualhidbackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "support/testsupport.h"

namespace vexo {
namespace {

using vexo::test::waitUntil;
using Report65 = std::array<uint8_t, 65>;

// Bytes count up from `first`, wrapping past 255, so each delivered report can be told apart.
VirtualHidBackend::InputReport inputReport(uint8_t first) {
    VirtualHidBackend::InputReport r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(first + i);
    return r;
}

// Records the output reports a plugged device receives.
struct Recorder {
    std::mutex mutex;
    std::vector<Report65> reports;
    // Copies each report into its own array under the mutex; the span is not kept, so the record
    // outlives the call.
    VirtualHidBackend::OutputHandler handler() {
        return [this](std::span<const uint8_t, 65> r) {
            std::lock_guard lock(mutex);
            Report65 copy;
            std::copy(r.begin(), r.end(), copy.begin());
            reports.push_back(copy);
        };
    }
};

class VirtualHidBackendTest : public ::testing::Test {
  protected:
    VirtualHidBackend bus;
    Recorder recorder;
    const HidBackend::DeviceInfo dsp{"virtual:dsp", 0x048E, 0x5764};
};

TEST_F(VirtualHidBackendTest, PlugAndUnplugChangeWhatIsListed) {
    EXPECT_TRUE(bus.enumerate().empty());
    ASSERT_TRUE(bus.plug(dsp, recorder.handler()));
    ASSERT_TRUE(bus.plug({"virtual:a-mouse", 0x1234, 0x0001}, recorder.handler()));
    EXPECT_FALSE(bus.plug(dsp, recorder.handler()));  // the path is taken
    EXPECT_FALSE(bus.plug({"virtual:x", 1, 2}, {}));  // no device side

    const auto listed = bus.enumerate();
    ASSERT_EQ(listed.size(), 2u);  // in plug order, whatever the paths
    EXPECT_EQ(listed[0].path, "virtual:dsp");
    EXPECT_EQ(listed[0].vendorId, 0x048E);
    EXPECT_EQ(listed[0].productId, 0x5764);
    EXPECT_EQ(listed[1].path, "virtual:a-mouse");

    EXPECT_TRUE(bus.unplug("virtual:dsp"));
    EXPECT_FALSE(bus.unplug("virtual:dsp"));
    ASSERT_EQ(bus.enumerate().size(), 1u);
    EXPECT_EQ(bus.enumerate()[0].path, "virtual:a-mouse");
    EXPECT_EQ(bus.open("virtual:dsp"), nullptr);
    EXPECT_EQ(bus.open("virtual:nothing"), nullptr);
}

TEST_F(VirtualHidBackendTest, WriteReachesTheDeviceAndDeliveredReportsAreRead) {
    ASSERT_TRUE(bus.plug(dsp, recorder.handler()));
    auto device = bus.open(dsp.path);
    ASSERT_NE(device, nullptr);

    Report65 out{};
    // Bytes 1 to 4 and the last byte, 64, are set, so the equality below shows all 65 bytes
    // arrived unchanged.
    out[1] = 2;
    out[2] = 1;
    out[3] = 20;
    out[4] = 21;
    out[64] = 0x77;
    EXPECT_TRUE(device->write(out));
    ASSERT_EQ(recorder.reports.size(), 1u);  // handed over on the writing thread
    EXPECT_EQ(recorder.reports[0], out);

    EXPECT_TRUE(bus.deliver(dsp.path, inputReport(10)));
    EXPECT_TRUE(bus.deliver(dsp.path, inputReport(20)));
    std::array<uint8_t, 64> in{};
    // A read returns 64, the bytes read, in delivery order; 0 means the timeout passed with
    // nothing queued.
    EXPECT_EQ(device->read(in, 1000), 64);
    EXPECT_EQ(in, inputReport(10));
    EXPECT_EQ(device->read(in, 1000), 64);
    EXPECT_EQ(in, inputReport(20));
    EXPECT_EQ(device->read(in, 10), 0);  // nothing more: the timeout
    EXPECT_FALSE(bus.deliver("virtual:nothing", inputReport(0)));
}

TEST_F(VirtualHidBackendTest, EveryOpenHandleGetsItsOwnCopyAndNoneIsKeptForLaterOpens) {
    ASSERT_TRUE(bus.plug(dsp, recorder.handler()));
    EXPECT_TRUE(bus.deliver(dsp.path, inputReport(1)));  // nobody listens: lost
    auto a = bus.open(dsp.path);
    auto b = bus.open(dsp.path);
    EXPECT_TRUE(bus.deliver(dsp.path, inputReport(2)));
    std::array<uint8_t, 64> in{};
    ASSERT_EQ(a->read(in, 1000), 64);
    EXPECT_EQ(in, inputReport(2));
    ASSERT_EQ(b->read(in, 1000), 64);
    EXPECT_EQ(in, inputReport(2));
    // Timeout 0 does not wait: a's queue is empty, so 0 comes back at once.
    EXPECT_EQ(a->read(in, 0), 0);
}

TEST_F(VirtualHidBackendTest, AFullQueueDropsNewReports) {
    ASSERT_TRUE(bus.plug(dsp, recorder.handler()));
    auto device = bus.open(dsp.path);
    // Every delivery past the limit is dropped, so limit + 3 deliveries count 3 drops and pattern
    // 0 is still read first.
    for (size_t i = 0; i < VirtualHidBackend::kInputQueueLimit + 3; ++i) {
        bus.deliver(dsp.path, inputReport(uint8_t(i)));
    }
    EXPECT_EQ(bus.droppedInputReports(), 3u);
    std::array<uint8_t, 64> in{};
    ASSERT_EQ(device->read(in, 0), 64);
    EXPECT_EQ(in, inputReport(0));  // the oldest stays first
}

TEST_F(VirtualHidBackendTest, UnplugWakesABlockedReadAndTheHandleStaysDead) {
    ASSERT_TRUE(bus.plug(dsp, recorder.handler()));
    auto device = bus.open(dsp.path);
    auto blocked = std::async(std::launch::async, [&] {
        std::array<uint8_t, 64> in{};
        return device->read(in, -1);  // no limit: only the unplug can end it
    });
    ASSERT_TRUE(bus.unplug(dsp.path));
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // -1 marks a dead device, as distinct from 0 for a timeout.
    EXPECT_EQ(blocked.get(), -1);

    std::array<uint8_t, 64> in{};
    EXPECT_EQ(device->read(in, 1000), -1);  // at once, not after the timeout
    EXPECT_FALSE(device->write(Report65{}));

    // Plugged again at the same path it is a new device: the old handle still fails.
    ASSERT_TRUE(bus.plug(dsp, recorder.handler()));
    bus.deliver(dsp.path, inputReport(5));
    // Even with a report delivered to the new device at this path, the old handle returns -1.
    EXPECT_EQ(device->read(in, 0), -1);
    auto fresh = bus.open(dsp.path);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->write(Report65{}));
}

TEST_F(VirtualHidBackendTest, UnplugReturnsOnlyAfterARunningHandlerCallHasEnded) {
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> handlerEnded{false};
    ASSERT_TRUE(bus.plug(dsp, [&](std::span<const uint8_t, 65>) {
        // Spins until released, keeping a write inside the handler so that unplug has to wait for
        // it.
        entered = true;
        while (!release) std::this_thread::yield();
        handlerEnded = true;
    }));
    auto device = bus.open(dsp.path);
    auto writer = std::async(std::launch::async, [&] { return device->write(Report65{}); });
    ASSERT_TRUE(waitUntil([&] { return entered.load(); }));

    auto unplugger = std::async(std::launch::async, [&] {
        bus.unplug(dsp.path);
        return handlerEnded.load();  // what unplug saw when it returned
    });
    // The device is off the list at once; unplug is now waiting for the handler.
    ASSERT_TRUE(waitUntil([&] { return bus.enumerate().empty(); }));
    release = true;
    ASSERT_EQ(unplugger.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(unplugger.get());
    // The write that was running during the unplug still reports success.
    EXPECT_TRUE(writer.get());
}

// A reader and a writer on their own threads, with a device that echoes every report, as the
// console's link threads use it.
TEST_F(VirtualHidBackendTest, EchoesRoundTripInOrderAcrossThreads) {
    constexpr int kReports = 500;
    // The handler delivers from inside the write, on the writer thread, and drops byte 0. The
    // echoed report therefore starts with the counter: in[0] is i's low byte and in[1] its high
    // byte.
    ASSERT_TRUE(bus.plug(dsp, [&](std::span<const uint8_t, 65> r) {
        VirtualHidBackend::InputReport echo{};
        std::copy(r.begin() + 1, r.end(), echo.begin());
        bus.deliver(dsp.path, echo);
    }));
    auto device = bus.open(dsp.path);
    auto reader = std::async(std::launch::async, [&] {
        std::vector<int> seen;
        std::array<uint8_t, 64> in{};
        while (seen.size() < size_t(kReports)) {
            const int n = device->read(in, 5000);
            // A timeout or dead device ends the loop early, so the size check below fails instead
            // of the test hanging.
            if (n <= 0) break;
            seen.push_back(in[0] | in[1] << 8);
        }
        return seen;
    });
    std::thread writer([&] {
        for (int i = 0; i < kReports; ++i) {
            Report65 out{};
            out[1] = uint8_t(i);
            out[2] = uint8_t(i >> 8);
            device->write(out);
        }
    });
    writer.join();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto seen = reader.get();
    ASSERT_EQ(seen.size(), size_t(kReports));
    for (int i = 0; i < kReports; ++i) ASSERT_EQ(seen[size_t(i)], i);
}

// The handle outlives the bus that made it, and both calls still give the dead-device results.
TEST(VirtualHidBackendLifetime, AHandleOutlivingTheBusFails) {
    std::unique_ptr<HidBackend::Device> device;
    {
        VirtualHidBackend bus;
        bus.plug({"virtual:dsp", 1, 2}, [](std::span<const uint8_t, 65>) {});
        device = bus.open("virtual:dsp");
        ASSERT_NE(device, nullptr);
    }
    std::array<uint8_t, 64> in{};
    EXPECT_EQ(device->read(in, 1000), -1);
    EXPECT_FALSE(device->write(Report65{}));
}

}  // namespace
}  // namespace vexo
