#pragma once

// A whole console core on its real links against the simulated processor: the core with its
// parser threads, the USB and Wi-Fi link threads, the simulated device on the virtual HID bus
// and the simulated TCP server on loopback, and a window played on the calling thread (its
// message handlers and its timers, at their real pace).

#include <chrono>
#include <memory>
#include <string>

#include "link/consolelinks.h"
#include "link/virtualhidbackend.h"
#include "link/wifiaddress.h"
#include "model/parametermodel.h"
#include "protocol/consolecore.h"
#include "protocol/testhost.h"
#include "protocol/testwindow.h"
#include "sim/simhiddevice.h"
#include "sim/simprocessor.h"
#include "sim/simtcpserver.h"

namespace vexo::test {

struct RigOptions {
    bool usb = true;    // plug the simulated USB device
    bool wifi = false;  // serve the processor on loopback and point the Wi-Fi link at it
    sim::SimConfig sim;
    sim::FaultOptions faults;
    ConsoleLinks::Options links;  // the rig sets the Wi-Fi address (loopback, or off)
};

class ConsoleRig {
  public:
    using ms = std::chrono::milliseconds;

    explicit ConsoleRig(const RigOptions& options)
        : options_(options),
          processor(options.sim),
          device(processor, bus, sim::SimHidOptions{"virtual:vexo-dsp", options.faults}),
          server(processor, options.faults) {
        resetToDefaults(model);
    }
    ~ConsoleRig() {
        links.reset();  // the link threads end before the simulator goes
        device.stop();
        server.stop();
    }
    ConsoleRig(const ConsoleRig&) = delete;
    ConsoleRig& operator=(const ConsoleRig&) = delete;

    // Starts the simulator's sides and then the console's links. False (with the reason in
    // `error`) when the server cannot listen or the device cannot be plugged.
    bool start(std::string* error = nullptr) { return startSimulator(error) && startLinks(); }

    bool startSimulator(std::string* error = nullptr) {
        if (options_.wifi && !server.start("127.0.0.1", 0, error)) return false;
        if (options_.usb && !device.start()) {
            if (error) *error = "the simulated device cannot be plugged";
            return false;
        }
        return true;
    }

    // The Wi-Fi link points at the simulator's server when it runs, and is off otherwise:
    // never anything but the simulator on this machine.
    bool startLinks() {
        ConsoleLinks::Options linkOptions = options_.links;
        linkOptions.wifi.address = WifiSetting::off();
        if (options_.wifi) {
            linkOptions.wifi.address = WifiSetting{true, "127.0.0.1", server.port()};
            if (!isLoopback(linkOptions.wifi.address)) return false;
        }
        links = std::make_unique<ConsoleLinks>(core, bus, linkOptions);
        links->start();
        return true;
    }

    // Runs the window until `condition` holds (messages, timers at their real pace).
    bool runUntil(const std::function<bool()>& condition, ms timeout = ms(20000)) {
        return window.runUntil(condition, timeout);
    }

    // How many read-backs have completed over `t`, and whether synchronisation runs.
    int readbacksCompleted(Transport t) const {
        return log.count(messageEvent(ConsoleMessage::EqUser2Read, int(t), 0));
    }
    bool syncRunning() const { return host.timerRunning(TimerId::Sync); }

    // The last `n` events the window saw, for failure messages.
    std::string lastEvents(size_t n = 40) const {
        const auto events = log.snapshot();
        std::string out = "last events:";
        for (size_t i = events.size() > n ? events.size() - n : 0; i < events.size(); ++i) {
            out += "\n  " + events[i];
        }
        return out;
    }
    // Runs the window until the `n`th read-back over `t` has completed and synchronisation
    // runs.
    bool runUntilSynchronised(Transport t, int n = 1, ms timeout = ms(20000)) {
        return runUntil([&] { return readbacksCompleted(t) >= n && syncRunning(); }, timeout);
    }

    EventLog log;
    TestHost host{log};
    ParameterModel model;
    ConsoleCore core{model, host};
    TestWindow window{core, host};

  private:
    RigOptions options_;

  public:
    sim::SimProcessor processor;
    VirtualHidBackend bus;
    sim::SimHidDevice device;
    sim::SimTcpServer server;
    std::unique_ptr<ConsoleLinks> links;
};

}  // namespace vexo::test
