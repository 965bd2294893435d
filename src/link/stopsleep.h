#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace vexo {

// Sleeps for `duration`, or less when `stop` is requested meanwhile. Returns false when the
// stop request ended (or preceded) the sleep. Any thread.
inline bool sleepFor(std::chrono::steady_clock::duration duration, std::stop_token stop) {
    if (stop.stop_requested()) return false;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace vexo
