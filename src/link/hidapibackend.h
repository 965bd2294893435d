#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/hidbackend.h"

namespace vexo {

// HidBackend on hidapi's hidraw backend (Linux /dev/hidraw* nodes). The library is initialised
// once per process on first use and released at process exit.
class HidapiBackend : public HidBackend {
  public:
    HidapiBackend();

    // Every HID interface present now, with its hidraw path, vendor and product number; empty
    // when enumeration fails. Any thread.
    std::vector<DeviceInfo> enumerate() override;

    // Opens `path` twice, once for reading and once for writing, so that the reader and the
    // writer thread never share hidapi's per-device state. nullptr when either open fails (no
    // such node, or no access: see packaging/70-vexo-dsp.rules). Any thread.
    std::unique_ptr<Device> open(const std::string& path) override;

  private:
    // hidapi keeps its last error of enumerate and open in one global; one call at a time.
    std::mutex mutex_;
};

}  // namespace vexo
