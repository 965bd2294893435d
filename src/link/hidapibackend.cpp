/*
 * Implements HidBackend on hidapi. A process-wide guard initialises the library once. enumerate
 * and open hold a mutex. Each opened device carries two hidapi handles, one for read and one for
 * write, each closed by its own unique_ptr.
 */
#include "link/hidapibackend.h"

#include <hidapi/hidapi.h>

namespace vexo {

namespace {

// hid_init at first use, hid_exit when the process ends.
class HidapiLibrary {
  public:
    // A function-local static, so hid_init runs on the first call only, and hid_exit runs when
    // statics are destroyed at process exit.
    static void ensure() { static HidapiLibrary library; }

  private:
    HidapiLibrary() { hid_init(); }
    ~HidapiLibrary() { hid_exit(); }
};

struct HidDeviceCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};
using HidDevicePtr = std::unique_ptr<hid_device, HidDeviceCloser>;

class HidapiDevice : public HidBackend::Device {
  public:
    HidapiDevice(HidDevicePtr reader, HidDevicePtr writer)
        : reader_(std::move(reader)), writer_(std::move(writer)) {}

    int read(std::span<uint8_t, 64> report, int timeoutMs) override {
        // Without numbered reports hidraw delivers the 64 data bytes, no report number.
        const int n = hid_read_timeout(reader_.get(), report.data(), report.size(), timeoutMs);
        // Any negative hidapi result becomes -1; 0 still means the timeout passed without a
        // report.
        return n < 0 ? -1 : n;
    }

    bool write(std::span<const uint8_t, 65> report) override {
        // Report number 0 first; the kernel sends the 64 bytes after it.
        return hid_write(writer_.get(), report.data(), report.size()) > 0;
    }

  private:
    HidDevicePtr reader_;
    HidDevicePtr writer_;
};

}  // namespace

HidapiBackend::HidapiBackend() { HidapiLibrary::ensure(); }

std::vector<HidBackend::DeviceInfo> HidapiBackend::enumerate() {
    std::lock_guard lock(mutex_);
    std::vector<DeviceInfo> out;
    // Zero vendor and product numbers list every HID interface, not one device type.
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d != nullptr; d = d->next) {
        // An entry without a path could not be opened later, so it is skipped.
        if (d->path == nullptr) continue;
        out.push_back({d->path, d->vendor_id, d->product_id});
    }
    // Freed only after each path has been copied into a std::string.
    hid_free_enumeration(list);
    return out;
}

std::unique_ptr<HidBackend::Device> HidapiBackend::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    HidDevicePtr reader(hid_open_path(path.c_str()));
    if (!reader) return nullptr;
    HidDevicePtr writer(hid_open_path(path.c_str()));
    // On this return the reader already opened is closed by its unique_ptr, so no handle leaks.
    if (!writer) return nullptr;
    return std::make_unique<HidapiDevice>(std::move(reader), std::move(writer));
}

}  // namespace vexo
