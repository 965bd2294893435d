/*
 * Simulates a HID bus in memory around one Bus that the backend and every open device share,
 * guarded by a single mutex. Opening a path attaches a Handle to that Plug, and deliver copies
 * reports into each Handle's queue for read to take. Writes call the Plug's handler outside the
 * lock while they are counted, and unplug marks the Plug, wakes blocked reads and waits for that
 * count to reach zero.
 */
#include "link/virtualhidbackend.h"

#include <algorithm>
#include <chrono>
#include <deque>

namespace vexo {

// One open handle: its own queue of input reports, like a hidraw file descriptor.
struct VirtualHidBackend::Handle {
    std::deque<InputReport> queue;
    std::condition_variable arrived;  // a report was queued or the device went away
};

// One plugged device. `unplugged` never goes back to false: plugging the same path again
// makes a new Plug, so handles opened on the old one keep failing.
struct VirtualHidBackend::Plug {
    DeviceInfo info;
    OutputHandler handler;  // fixed while plugged, so it is called without the lock
    uint64_t order = 0;
    bool unplugged = false;
    // Counts the writes currently inside the handler; unplug waits on callsEnded until it is zero.
    int runningCalls = 0;
    std::condition_variable callsEnded;
    // Raw pointers to each open device's handle_, added in the OpenDevice constructor and removed
    // in its destructor, both under the bus mutex.
    std::vector<Handle*> handles;
};

class VirtualHidBackend::OpenDevice : public HidBackend::Device {
  public:
    OpenDevice(std::shared_ptr<Bus> bus, std::shared_ptr<Plug> plug)
        : bus_(std::move(bus)), plug_(std::move(plug)) {
        // The caller holds the bus lock.
        plug_->handles.push_back(&handle_);
    }

    ~OpenDevice() override {
        std::lock_guard lock(bus_->mutex);
        auto& handles = plug_->handles;
        handles.erase(std::remove(handles.begin(), handles.end(), &handle_), handles.end());
    }

    int read(std::span<uint8_t, 64> report, int timeoutMs) override {
        std::unique_lock lock(bus_->mutex);
        const auto ready = [this] { return plug_->unplugged || !handle_.queue.empty(); };
        if (timeoutMs < 0) {
            handle_.arrived.wait(lock, ready);
        } else if (!handle_.arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
            return 0;
        }
        // Checked before the queue, so once the device is unplugged even reports still queued are
        // not returned.
        if (plug_->unplugged) return -1;
        std::copy(handle_.queue.front().begin(), handle_.queue.front().end(), report.begin());
        handle_.queue.pop_front();
        return int(report.size());
    }

    bool write(std::span<const uint8_t, 65> report) override {
        {
            std::lock_guard lock(bus_->mutex);
            if (plug_->unplugged) return false;
            ++plug_->runningCalls;
        }
        // Called without the lock so that the handler may call deliver, which takes the same
        // mutex.
        plug_->handler(report);
        std::lock_guard lock(bus_->mutex);
        if (--plug_->runningCalls == 0) plug_->callsEnded.notify_all();
        return true;
    }

  private:
    std::shared_ptr<Bus> bus_;
    std::shared_ptr<Plug> plug_;
    Handle handle_;
};

VirtualHidBackend::VirtualHidBackend() : bus_(std::make_shared<Bus>()) {}

VirtualHidBackend::~VirtualHidBackend() {
    std::vector<std::string> paths;
    {
        std::lock_guard lock(bus_->mutex);
        // The paths are collected first because unplug takes the lock itself and erases from the
        // map.
        for (const auto& [path, plug] : bus_->plugs) paths.push_back(path);
    }
    for (const auto& path : paths) unplug(path);
}

bool VirtualHidBackend::plug(const DeviceInfo& info, OutputHandler handler) {
    if (!handler) return false;
    std::lock_guard lock(bus_->mutex);
    if (bus_->plugs.count(info.path) != 0) return false;
    auto plug = std::make_shared<Plug>();
    plug->info = info;
    plug->handler = std::move(handler);
    plug->order = bus_->nextPlugOrder++;
    bus_->plugs.emplace(info.path, std::move(plug));
    return true;
}

bool VirtualHidBackend::unplug(const std::string& path) {
    std::unique_lock lock(bus_->mutex);
    const auto it = bus_->plugs.find(path);
    if (it == bus_->plugs.end()) return false;
    const std::shared_ptr<Plug> plug = it->second;
    // Erased before the wait, so the same path can be plugged again at once while the old handles
    // keep failing.
    bus_->plugs.erase(it);
    plug->unplugged = true;
    for (Handle* handle : plug->handles) handle->arrived.notify_all();
    // The wait releases the mutex, which lets running writes finish and take it to decrement the
    // count.
    plug->callsEnded.wait(lock, [&] { return plug->runningCalls == 0; });
    return true;
}

bool VirtualHidBackend::deliver(const std::string& path, std::span<const uint8_t, 64> report) {
    std::lock_guard lock(bus_->mutex);
    const auto it = bus_->plugs.find(path);
    if (it == bus_->plugs.end()) return false;
    for (Handle* handle : it->second->handles) {
        // The limit is per handle: a full queue loses this report for that handle only, and each
        // loss adds one to the count.
        if (handle->queue.size() >= kInputQueueLimit) {
            ++bus_->droppedInputReports;
            continue;
        }
        InputReport copy;
        std::copy(report.begin(), report.end(), copy.begin());
        handle->queue.push_back(copy);
        handle->arrived.notify_all();
    }
    return true;
}

size_t VirtualHidBackend::droppedInputReports() const {
    std::lock_guard lock(bus_->mutex);
    return bus_->droppedInputReports;
}

std::vector<HidBackend::DeviceInfo> VirtualHidBackend::enumerate() {
    std::lock_guard lock(bus_->mutex);
    std::vector<const Plug*> plugs;
    for (const auto& [path, plug] : bus_->plugs) plugs.push_back(plug.get());
    // The map iterates by path, so plugging b and then a would list a first; sorting by order
    // gives b, a.
    std::sort(plugs.begin(), plugs.end(),
              [](const Plug* a, const Plug* b) { return a->order < b->order; });
    std::vector<DeviceInfo> out;
    for (const Plug* plug : plugs) out.push_back(plug->info);
    return out;
}

std::unique_ptr<HidBackend::Device> VirtualHidBackend::open(const std::string& path) {
    std::lock_guard lock(bus_->mutex);
    const auto it = bus_->plugs.find(path);
    if (it == bus_->plugs.end()) return nullptr;
    // The OpenDevice constructor adds its handle to the Plug while this lock is held.
    return std::make_unique<OpenDevice>(bus_, it->second);
}

}  // namespace vexo
