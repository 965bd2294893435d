#pragma once

// Plays the main window for a ConsoleCore on the test thread: its message handlers (the core
// functions the application's handlers call) and its timers, on a clock the test controls.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "protocol/consolecore.h"
#include "testhost.h"

namespace vexo::test {

class TestWindow {
  public:
    using ms = std::chrono::milliseconds;

    TestWindow(ConsoleCore& core, TestHost& host) : core_(core), host_(host) {
        host_.onMessage = [this](ConsoleMessage m, int w, int l) { handle(m, w, l); };
        host_.onTimer = [this](TimerId id, bool run) {
            if (run) due_[id] = now_ + period(id);
        };
        // Started by the window at start-up and never stopped.
        due_[TimerId::Poll] = now_ + period(TimerId::Poll);
        due_[TimerId::Status] = now_ + period(TimerId::Status);
    }

    // Virtual time: runs the timers for `span`, 10 ms at a time, pumping messages in between.
    void advance(ms span) {
        const ms end = now_ + span;
        while (now_ < end) step();
    }

    // Real time: pumps messages and runs the timers at their real pace (with `timers`) until
    // `condition` holds or `timeout` passes. Returns whether it held.
    bool runUntil(const std::function<bool()>& condition, ms timeout = ms(10000),
                  bool timers = true) {
        const auto start = std::chrono::steady_clock::now();
        const ms origin = now_;
        for (;;) {
            host_.pump();
            if (condition()) return true;
            const auto elapsed =
                std::chrono::duration_cast<ms>(std::chrono::steady_clock::now() - start);
            if (elapsed >= timeout) return false;
            if (timers) {
                while (now_ + ms(10) <= origin + elapsed) step();
            }
            std::this_thread::sleep_for(ms(1));
        }
    }

    // Runs one timer's work now, as if it had fired.
    void fire(TimerId id) {
        switch (id) {
            case TimerId::Poll:
                core_.pollTick();
                break;
            case TimerId::Sync:
                host_.log().add("tick 10");
                core_.syncTick();
                break;
            case TimerId::Status:
                statuses.push_back(core_.statusTick());
                break;
            case TimerId::Watchdog:
                core_.readbackWatchdogTick();
                break;
            case TimerId::Graph:
                break;
        }
        host_.pump();
    }

    ms now() const { return now_; }

    // What the handlers produced.
    std::vector<StatusUpdate> statuses;
    ModelChanges changes;
    std::vector<std::string> versionTexts;

  private:
    static ms period(TimerId id) { return timerPeriod(id); }

    bool running(TimerId id) const {
        return id == TimerId::Poll || id == TimerId::Status || host_.timerRunning(id);
    }

    void step() {
        now_ += ms(10);
        host_.pump();
        for (TimerId id : {TimerId::Poll, TimerId::Sync, TimerId::Watchdog, TimerId::Status}) {
            auto it = due_.find(id);
            if (it == due_.end() || !running(id) || it->second > now_) continue;
            it->second += period(id);
            fire(id);
        }
    }

    void handle(ConsoleMessage m, int w, int /*l*/) {
        switch (m) {
            case ConsoleMessage::EqUserRead:
                changes |= core_.completeEqUserReadback(w);
                break;
            case ConsoleMessage::EqUser2Read:
                changes |= core_.completeEqUser2Readback(w);
                break;
            case ConsoleMessage::DeviceInfoFirst:
                versionTexts.push_back(core_.handleDeviceInfoFirst());
                break;
            case ConsoleMessage::UsbRemoved:
                core_.handleUsbRemoved(uint32_t(w));
                break;
            case ConsoleMessage::UpgradeReady:
                core_.beginUpgrade();
                break;
            default:
                break;
        }
    }

    ConsoleCore& core_;
    TestHost& host_;
    ms now_{0};
    std::map<TimerId, ms> due_;
};

}  // namespace vexo::test
