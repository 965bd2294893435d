#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vexo {

// What the USB link needs of the platform's HID facility. Implemented on hidapi (hidraw) and
// by an in-process virtual device for tests and the demo.
class HidBackend {
public:
    struct DeviceInfo {
        std::string path;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
    };

    // One open device. read() and write() may be called concurrently from two threads; close
    // happens when the object is destroyed, after both have returned.
    class Device {
    public:
        virtual ~Device() = default;
        // Reads one input report into `report` (64 data bytes, without the report number).
        // Returns the number of bytes read, 0 on timeout, -1 when the device failed or is gone.
        virtual int read(std::span<uint8_t, 64> report, int timeoutMs) = 0;
        // Writes one output report of 65 bytes (report number first). Returns false when the
        // device failed or is gone.
        virtual bool write(std::span<const uint8_t, 65> report) = 0;
    };

    virtual ~HidBackend() = default;
    // The HID interfaces present now.
    virtual std::vector<DeviceInfo> enumerate() = 0;
    // Opens `path` for reading and writing; nullptr when that fails.
    virtual std::unique_ptr<Device> open(const std::string& path) = 0;
};

}  // namespace vexo
