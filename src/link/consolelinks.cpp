/*
 * Builds the USB and Wi-Fi links on the core's link state, rings and host, and lets the core close
 * the USB device through a hook. Start and stop run the links in a fixed order around the core.
 */
#include "link/consolelinks.h"

namespace vexo {

ConsoleLinks::ConsoleLinks(ConsoleCore& core, HidBackend& hid, Options options)
    : core_(core),
      usb_(hid, core.link(), core.hidSendRing(), core.hidReceiveRing(), core.host(), options.usb),
      wifi_(core.link(), core.tcpSendRing(), core.tcpReceiveRing(), core.wifiFirmwareFrame(),
            std::move(options.wifi)) {
    // The lambda captures this, so the destructor removes it below before the links are destroyed.
    core_.setCloseUsbDevice([this] { usb_.closeUsbDevice(); });
}

ConsoleLinks::~ConsoleLinks() {
    stop();
    // After stop(), the core no longer holds a hook into this object.
    core_.setCloseUsbDevice({});
}

void ConsoleLinks::start() {
    wifi_.start();
    core_.start();
    usb_.start();
}

void ConsoleLinks::stop() {
    usb_.stop();
    wifi_.stop();
}

uint64_t ConsoleLinks::wakeups() const noexcept {
    return usb_.wakeups() + wifi_.wakeups() + core_.parserWakeups();
}

}  // namespace vexo
