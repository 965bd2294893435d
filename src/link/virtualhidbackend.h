#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "link/hidbackend.h"

namespace vexo {

// An in-process HID bus for the tests and the demo: devices are plugged and unplugged at run
// time, each with a device side that receives every output report and delivers input reports.
// Every member may be called from any thread.
class VirtualHidBackend : public HidBackend {
  public:
    using InputReport = std::array<uint8_t, 64>;
    // The device side of a plugged device: called with each 65-byte output report (report
    // number first) on the thread that calls Device::write. It may call deliver(), but must not
    // unplug its own device (unplug waits for the running calls to end).
    using OutputHandler = std::function<void(std::span<const uint8_t, 65>)>;

    // Input reports that one open handle keeps while nobody reads; more are dropped, as the
    // operating system's HID buffer does.
    static constexpr size_t kInputQueueLimit = 1024;

    VirtualHidBackend();
    ~VirtualHidBackend() override;
    VirtualHidBackend(const VirtualHidBackend&) = delete;
    VirtualHidBackend& operator=(const VirtualHidBackend&) = delete;

    // Plugs a device at info.path. Returns false (and changes nothing) when a device is already
    // plugged at that path or the handler is empty.
    bool plug(const DeviceInfo& info, OutputHandler handler);

    // Unplugs the device at `path`: its open handles fail from now on (a blocked read returns
    // -1 at once), and the call returns after every running handler call has ended. Returns
    // false when nothing is plugged there.
    bool unplug(const std::string& path);

    // Hands one input report (64 data bytes, no report number) to every handle open on the
    // device at `path`; a report that arrives while no handle is open is lost. Returns false
    // when nothing is plugged there.
    bool deliver(const std::string& path, std::span<const uint8_t, 64> report);

    // Input reports lost so far because a handle's queue was full.
    size_t droppedInputReports() const;

    // HidBackend: the plugged devices in plug order, and opening one of them (nullptr when
    // nothing is plugged at `path`).
    std::vector<DeviceInfo> enumerate() override;
    std::unique_ptr<Device> open(const std::string& path) override;

  private:
    struct Plug;
    struct Handle;
    class OpenDevice;

    // The bus state, shared with every open device so that a device outliving the backend
    // still fails cleanly instead of touching freed memory.
    struct Bus {
        mutable std::mutex mutex;
        std::map<std::string, std::shared_ptr<Plug>> plugs;
        uint64_t nextPlugOrder = 0;
        size_t droppedInputReports = 0;
    };
    std::shared_ptr<Bus> bus_;
};

}  // namespace vexo
