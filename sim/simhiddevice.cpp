#include "sim/simhiddevice.h"

#include <algorithm>

namespace vexo::sim {

SimHidDevice::SimHidDevice(SimProcessor& processor, VirtualHidBackend& bus, SimHidOptions options)
    : processor_(processor), bus_(bus), options_(std::move(options)), faults_(options_.faults) {}

SimHidDevice::~SimHidDevice() { stop(); }

bool SimHidDevice::start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return false;
    stopping_ = false;
    if (!plugLocked()) return false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void SimHidDevice::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    bus_.unplug(options_.path);
    plugged_.store(false);
    productId_.store(0);
}

// Plugs with the product number of the processor's mode. Called with mutex_ held; the output
// handler takes mutex_ too, but only once the console writes, never inside plug().
bool SimHidDevice::plugLocked() {
    const uint16_t product = processor_.inUpgradeMode() ? kProductUpgrade : kProductNormal;
    const uint64_t generation = ++plugGeneration_;
    faults_.newConnection();
    // Published before the device appears, so whoever sees it on the bus sees these too.
    productId_.store(product);
    plugged_.store(true);
    ++plugCount_;
    const bool ok = bus_.plug({options_.path, kVendorId, product},
                              [this, generation](std::span<const uint8_t, 65> r) {
                                  Pending pending{generation, {}};
                                  std::copy(r.begin(), r.end(), pending.report.begin());
                                  {
                                      std::lock_guard lock(mutex_);
                                      pending_.push_back(pending);
                                  }
                                  wake_.notify_all();
                              });
    if (!ok) {
        productId_.store(0);
        plugged_.store(false);
        --plugCount_;
    }
    return ok;
}

// The device goes away and comes back: reports written to the old plug and not yet handled
// are lost, as they would be in a restarting processor.
void SimHidDevice::replug() {
    plugged_.store(false);
    productId_.store(0);
    bus_.unplug(options_.path);  // without mutex_: it waits for running handler calls
    std::lock_guard lock(mutex_);
    pending_.clear();
    if (!stopping_) plugLocked();
}

void SimHidDevice::run() {
    while (true) {
        Pending next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (stopping_) return;
            next = pending_.front();
            pending_.pop_front();
            if (next.plug != plugGeneration_) continue;
        }
        handleReport(next.report);
    }
}

void SimHidDevice::handleReport(const UsbReport& report) {
    const auto payload = report[0] == 0 ? usbReportPayload(report) : std::nullopt;
    if (!payload) {
        processor_.noteBadFrame();
        return;
    }
    const Answer answer = processor_.handle(*payload, Link::Usb);
    const FaultInjector::SendFrame send = [this](std::span<const uint8_t> reply, bool corrupt) {
        UsbReport out{};
        buildUsbReport(reply, out);
        if (corrupt) out[2 + reply.size()] = uint8_t(out[2 + reply.size()] + 1);
        // The console reads the 64 bytes after the report number.
        return bus_.deliver(options_.path, std::span<const uint8_t, 64>(out.data() + 1, 64));
    };
    const bool sent = faults_.sendReplies(answer.replies, send,
                                          [this](std::chrono::milliseconds d) { return pause(d); });
    if (!sent) return;
    if (faults_.frameReceived() || answer.restart) replug();
}

// Waits `duration`; false when stop() was called meanwhile.
bool SimHidDevice::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, duration, [this] { return stopping_; });
}

}  // namespace vexo::sim
