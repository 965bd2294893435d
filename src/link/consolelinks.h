#pragma once

#include <cstdint>

#include "link/hidbackend.h"
#include "link/usblink.h"
#include "link/wifilink.h"
#include "protocol/consolecore.h"

namespace vexo {

// The two real links of a ConsoleCore, wired to its rings, its link state and its host: what
// the main window starts at start-up. Construct it after the core and before core.start(),
// destroy it before the core.
class ConsoleLinks {
  public:
    struct Options {
        UsbLink::Options usb;
        WifiLink::Options wifi;  // its address is off unless set
    };

    // Registers the links with the core's link state and installs closeUsbDevice as the
    // core's hook. The user-interface thread, during set-up.
    ConsoleLinks(ConsoleCore& core, HidBackend& hid, Options options);
    ~ConsoleLinks();
    ConsoleLinks(const ConsoleLinks&) = delete;
    ConsoleLinks& operator=(const ConsoleLinks&) = delete;

    // Starts, in this order, the Wi-Fi link threads, the core's parser threads and the USB
    // link threads. Once; a second call does nothing. The user-interface thread.
    void start();
    // Stops and joins the link threads (not the core's parsers; the core stops those).
    void stop();

    UsbLink& usb() noexcept { return usb_; }
    WifiLink& wifi() noexcept { return wifi_; }

    // Wake-ups of every link and parser thread so far, for measuring an idle console.
    uint64_t wakeups() const noexcept;

  private:
    ConsoleCore& core_;
    UsbLink usb_;
    WifiLink wifi_;
};

}  // namespace vexo
