#include "link/usblink.h"

#include <algorithm>
#include <stdexcept>

#include "link/stopsleep.h"
#include "link/threadname.h"

namespace vexo {

UsbLink::UsbLink(HidBackend& backend, LinkState& link, HidSendRing& send, HidReceiveRing& receive,
                 ConsoleHost& host, Options options)
    : backend_(backend),
      link_(link),
      send_(send),
      receive_(receive),
      host_(host),
      options_(options) {
    if (!link_.subscribe(stateBell_)) {
        throw std::logic_error("UsbLink: the link state takes no further subscriber");
    }
}

UsbLink::~UsbLink() { stop(); }

void UsbLink::start() {
    if (started_) return;
    started_ = true;
    completion_ = std::jthread([this](std::stop_token s) { completionLoop(s); });
    reader_ = std::jthread([this](std::stop_token s) { readLoop(s); });
    writer_ = std::jthread([this](std::stop_token s) { writeLoop(s); });
    search_ = std::jthread([this](std::stop_token s) { searchLoop(s); });
}

void UsbLink::stop() {
    // The search thread first: it is the one that may start the notice thread.
    for (std::jthread* t : {&search_, &notice_, &writer_, &reader_, &completion_}) {
        if (!t->joinable()) continue;
        t->request_stop();
        t->join();
    }
    pendingConnection_.reset();
    std::lock_guard lock(mutex_);
    current_.reset();
    devicePath_.clear();
}

void UsbLink::closeUsbDevice() {
    ConnectionPtr closed;
    {
        std::lock_guard lock(mutex_);
        closed = std::move(current_);
        current_.reset();
        devicePath_.clear();
    }
    link_.setUsbConnected(false);
    // `closed` lets go here; the device itself closes when the reader and the completion
    // thread have finished their call on it.
}

std::string UsbLink::devicePath() const {
    std::lock_guard lock(mutex_);
    return devicePath_;
}

UsbLink::ConnectionPtr UsbLink::usable() const {
    if (!link_.usbConnected()) return nullptr;
    std::lock_guard lock(mutex_);
    if (!current_ || current_->failed.load()) return nullptr;
    return current_;
}

bool UsbLink::isCurrent(const ConnectionPtr& connection) const {
    std::lock_guard lock(mutex_);
    return current_ == connection;
}

void UsbLink::reportFailure(Connection& connection) {
    // Once per connection: the reader and the completion thread may both fail on it.
    if (!connection.failed.exchange(true)) {
        host_.post(ConsoleMessage::UsbRemoved, int(connection.serial));
    }
}

// --- DeviceSearchThread ------------------------------------------------------------------

void UsbLink::searchLoop(std::stop_token stop) {
    nameThisThread("vexo-usb-search");
    bool linkWasUp = false;
    while (!stop.stop_requested()) {
        const uint32_t ticket = stateBell_.ticket();
        if (link_.usbConnected() || link_.wifiConnected()) {
            // Nothing to search for until a link goes down.
            stateBell_.wait(ticket, stop);
            counted();
            linkWasUp = true;
            continue;
        }
        if (linkWasUp) {
            // The search looks at the link state every 100 ms, so the first pass after a link
            // went down follows a little later, by which time the window's 10 ms poll has seen
            // the link down as well.
            linkWasUp = false;
            sleepFor(options_.passGap, stop);
            counted();
            continue;
        }
        if (searchPass(stop)) continue;
        // The passes would follow each other without pause; on a machine with few HID
        // interfaces that would spin, so a pass that found nothing waits a little.
        sleepFor(options_.passGap, stop);
        counted();
    }
}

// Returns true when it opened a device.
bool UsbLink::searchPass(std::stop_token stop) {
    passes_.fetch_add(1, std::memory_order_relaxed);
    for (const HidBackend::DeviceInfo& info : backend_.enumerate()) {
        if (!sleepFor(options_.interfacePause, stop)) return false;
        counted();
        if (info.vendorId != kVendorId) continue;
        if (info.productId != kProductNormal && info.productId != kProductUpgrade) {
            foreignDevice();
            continue;
        }
        // Only one link at a time: the Wi-Fi link may have come up during the pass.
        if (link_.wifiConnected()) return false;
        if (openDevice(info)) return true;
    }
    return false;
}

bool UsbLink::openDevice(const HidBackend::DeviceInfo& info) {
    std::unique_ptr<HidBackend::Device> device = backend_.open(info.path);
    // A device that cannot be opened (no access rights, gone again) is not taken as connected:
    // the next pass tries again.
    if (!device) return false;
    const bool upgradeMode = info.productId == kProductUpgrade;
    auto connection = std::make_shared<Connection>(std::move(device), link_.beginUsbConnection());
    if (!upgradeMode) {
        // Whatever was queued for an earlier device is discarded; each ring's consumer carries
        // the reset out before it takes the next frame.
        send_.requestReset();
        receive_.requestReset();
    }
    {
        std::lock_guard lock(mutex_);
        current_ = std::move(connection);
        devicePath_ = info.path;
    }
    link_.setUsbConnected(true);  // wakes the reader and the writer
    if (upgradeMode) host_.post(ConsoleMessage::UpgradeReady);
    return true;
}

void UsbLink::foreignDevice() {
    if (foreignNoticeShown_.exchange(true)) return;
    // The notice waits for the user; the search goes on meanwhile.
    notice_ = std::jthread([this](std::stop_token stop) {
        host_.showMessage(MessageKind::ForeignDevice, true, stop);
        if (!stop.stop_requested()) host_.post(ConsoleMessage::Close);
    });
}

// --- HidReaderThread ---------------------------------------------------------------------

void UsbLink::readLoop(std::stop_token stop) {
    nameThisThread("vexo-hid-read");
    while (!stop.stop_requested()) {
        const uint32_t ticket = stateBell_.ticket();
        const ConnectionPtr connection = usable();
        if (!connection) {
            stateBell_.wait(ticket, stop);
            counted();
            continue;
        }
        if (!receive_.waitForSpace(stop)) break;
        if (receive_.resetPending()) {
            // A new device was opened: let the parser drop the old reports first, so that none
            // of this device's reports goes with them.
            const uint32_t resetTicket = receive_.writable().ticket();
            if (receive_.resetPending()) receive_.writable().wait(resetTicket, stop);
            counted();
            continue;
        }
        UsbReport* slot = receive_.claim();
        if (slot == nullptr) continue;
        const int n = connection->device->read(std::span<uint8_t, 64>(slot->data() + 1, 64),
                                               int(options_.readTimeout.count()));
        counted();
        if (n < 0) {
            reportFailure(*connection);
            continue;
        }
        if (n == 0) continue;  // timeout, or an empty report: nothing to store
        (*slot)[0] = 0;        // report number
        // A short report leaves no bytes of an earlier report behind it.
        std::fill(slot->begin() + 1 + std::min(n, 64), slot->end(), uint8_t(0));
        if (!isCurrent(connection)) continue;  // closed meanwhile: the report goes with it
        receive_.publish();
    }
}

// --- HidWriterThread and WriteCompletionThread ---------------------------------------------

void UsbLink::writeLoop(std::stop_token stop) {
    nameThisThread("vexo-hid-write");
    Doorbell& bell = send_.readable();  // rung by sendCommand, LinkState and the completion
    while (!stop.stop_requested()) {
        const uint32_t ticket = bell.ticket();
        const ConnectionPtr connection = usable();
        const UsbReport* slot =
            connection && !writeBusy_.load(std::memory_order_acquire) ? send_.front() : nullptr;
        if (slot == nullptr) {
            bell.wait(ticket, stop);
            counted();
            continue;
        }
        // The slot is copied before it is handed over, so the producer may reuse it at once.
        pendingReport_ = *slot;
        pendingConnection_ = connection;
        writeBusy_.store(true, std::memory_order_release);
        writeStart_.ring();
        send_.pop();
        sleepFor(options_.writePace, stop);
        counted();
    }
}

void UsbLink::completionLoop(std::stop_token stop) {
    nameThisThread("vexo-hid-done");
    while (!stop.stop_requested()) {
        const uint32_t ticket = writeStart_.ticket();
        if (!writeBusy_.load(std::memory_order_acquire)) {
            writeStart_.wait(ticket, stop);
            counted();
            continue;
        }
        // A write to a removed device fails: the report is lost with the device, whose rings
        // are reset when the next one is opened.
        if (!pendingConnection_->device->write(pendingReport_)) reportFailure(*pendingConnection_);
        pendingConnection_.reset();
        writeBusy_.store(false, std::memory_order_release);
        send_.readable().ring();  // the writer may go on
    }
}

}  // namespace vexo
