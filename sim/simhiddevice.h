#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "link/frame.h"
#include "link/virtualhidbackend.h"
#include "sim/faultinjector.h"
#include "sim/simprocessor.h"

namespace vexo::sim {

struct SimHidOptions {
    std::string path = "virtual:vexo-dsp";
    FaultOptions faults;
};

// The processor's USB side, plugged into a VirtualHidBackend: vendor 1166, product 22372 in
// normal operation and 22607 in firmware-upgrade mode. Output reports (0, len, payload,
// checksum) are taken over on the console's writer thread and handled on a thread of this
// device, so a paced answer never holds up the console; answers go back as input reports.
// When the processor restarts (entering upgrade mode by replug, after an upgrade) or the
// close-after fault fires, the device is unplugged and plugged again with the product number
// of the processor's mode. Public members may be called from any thread.
class SimHidDevice {
  public:
    static constexpr uint16_t kVendorId = 1166;         // 0x048E
    static constexpr uint16_t kProductNormal = 22372;   // 0x5764
    static constexpr uint16_t kProductUpgrade = 22607;  // 0x584F

    SimHidDevice(SimProcessor& processor, VirtualHidBackend& bus, SimHidOptions options = {});
    ~SimHidDevice();
    SimHidDevice(const SimHidDevice&) = delete;
    SimHidDevice& operator=(const SimHidDevice&) = delete;

    // Plugs the device and starts its thread. Returns false when the device is already
    // started or another device is plugged at the path.
    bool start();
    // Unplugs the device and ends its thread. Idempotent.
    void stop();

    const std::string& path() const { return options_.path; }
    bool plugged() const { return plugged_.load(); }
    // The product number of the current plug (0 while unplugged).
    uint16_t productId() const { return productId_.load(); }
    // How many times the device has been plugged since start.
    uint32_t plugCount() const { return plugCount_.load(); }

    FaultInjector& faults() { return faults_; }

  private:
    struct Pending {
        uint64_t plug;  // the plug the report was written to
        UsbReport report;
    };

    bool plugLocked();
    void replug();
    void run();
    void handleReport(const UsbReport& report);
    bool pause(std::chrono::milliseconds duration);

    SimProcessor& processor_;
    VirtualHidBackend& bus_;
    const SimHidOptions options_;
    FaultInjector faults_;  // used by the device thread only, apart from its atomics

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> pending_;
    uint64_t plugGeneration_ = 0;
    bool stopping_ = false;
    std::thread thread_;

    std::atomic<bool> plugged_{false};
    std::atomic<uint16_t> productId_{0};
    std::atomic<uint32_t> plugCount_{0};
};

}  // namespace vexo::sim
