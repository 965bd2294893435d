// Measures the real links against the simulated processor (in this process: the virtual HID bus
// and a TCP server on loopback):
//  - the time from a connection to the end of the read-back over each link, with the simulator
//    answering at full speed and paced;
//  - what a connected console costs while nothing changes (the information poll every 300 ms
//    and the 10 ms window timer always go on): the wake-ups per second of the link and
//    parser threads and their CPU time.
// Usage: vexo_linkmeasure [idle-seconds (5)] [repeats (5)]

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/consolerig.h"

namespace {

using namespace vexo;
using namespace vexo::test;
using Clock = std::chrono::steady_clock;
using ms = std::chrono::milliseconds;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::set<int> threadIds() {
    std::set<int> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.') ids.insert(std::atoi(e->d_name));
        }
        closedir(dir);
    }
    return ids;
}

std::string taskFile(int tid, const char* file) {
    return "/proc/self/task/" + std::to_string(tid) + "/" + file;
}

std::string threadName(int tid) {
    std::ifstream in(taskFile(tid, "comm"));
    std::string name;
    std::getline(in, name);
    return name;
}

// Nanoseconds the thread has run on a CPU.
uint64_t cpuNs(int tid) {
    std::ifstream in(taskFile(tid, "schedstat"));
    uint64_t ns = 0;
    in >> ns;
    return ns;
}

// Context switches of the thread: each wake-up from a wait is one.
uint64_t switches(int tid) {
    std::ifstream in(taskFile(tid, "status"));
    std::string key;
    uint64_t total = 0;
    while (in >> key) {
        if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
            uint64_t v = 0;
            in >> v;
            total += v;
        }
    }
    return total;
}

struct ReadbackTimes {
    double eqUser = 0;   // connection to the end of the 75 EqUser packets (1139)
    double eqUser2 = 0;  // connection to the end of the read-back (1135, synchronisation on)
};

ReadbackTimes measureReadback(Transport t, ms pace) {
    RigOptions o;
    o.usb = t == Transport::Usb;
    o.wifi = t == Transport::Wifi;
    o.faults.pace = pace;
    ConsoleRig rig(o);
    if (!rig.start()) return {};
    Clock::time_point connected{};
    Clock::time_point eqUserDone{};
    const std::string eqUserEvent = messageEvent(ConsoleMessage::EqUserRead, int(t), 0);
    rig.runUntil(
        [&] {
            const bool up = t == Transport::Usb ? rig.core.link().usbConnected()
                                                : rig.core.link().wifiConnected();
            if (up && connected == Clock::time_point{}) connected = Clock::now();
            if (eqUserDone == Clock::time_point{} && rig.log.find(eqUserEvent) >= 0) {
                eqUserDone = Clock::now();
            }
            return rig.readbacksCompleted(t) >= 1;
        },
        ms(30000));
    return {millis(eqUserDone - connected), millis(Clock::now() - connected)};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void idleScenario(const char* title, bool usb, bool wifi, Transport link, int seconds) {
    RigOptions o;
    o.usb = usb;
    o.wifi = wifi;
    ConsoleRig rig(o);
    if (!rig.startSimulator()) return;
    const std::set<int> before = threadIds();
    rig.startLinks();
    const std::set<int> after = threadIds();
    std::vector<int> console;  // the link and parser threads
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(console));
    if (!rig.runUntilSynchronised(link, 1, ms(30000))) {
        std::printf("%s: no read-back\n", title);
        return;
    }
    // Let the read-back's tail (names) pass.
    const auto settle = Clock::now() + ms(1000);
    rig.runUntil([&] { return Clock::now() >= settle; }, ms(5000));

    std::map<int, std::pair<uint64_t, uint64_t>> start;
    for (int tid : console) start[tid] = {cpuNs(tid), switches(tid)};
    const uint64_t wakeups0 = rig.links->wakeups();
    rusage ru0{};
    getrusage(RUSAGE_SELF, &ru0);
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::seconds(seconds);
    rig.runUntil([&] { return Clock::now() >= end; }, std::chrono::seconds(seconds + 5));
    const double elapsed = millis(Clock::now() - t0) / 1000.0;
    rusage ru1{};
    getrusage(RUSAGE_SELF, &ru1);
    const uint64_t wakeups1 = rig.links->wakeups();

    std::printf("\n%s, %.1f s\n", title, elapsed);
    std::printf("  %-18s %12s %14s\n", "thread", "switches/s", "CPU us/s");
    double totalSwitches = 0;
    double totalCpu = 0;
    for (int tid : console) {
        const double sw = double(switches(tid) - start[tid].second) / elapsed;
        const double cpu = double(cpuNs(tid) - start[tid].first) / 1000.0 / elapsed;
        totalSwitches += sw;
        totalCpu += cpu;
        std::string name = threadName(tid);
        if (name.rfind("vexo-", 0) != 0) name = "parser (" + std::to_string(tid) + ")";
        std::printf("  %-18s %12.1f %14.1f\n", name.c_str(), sw, cpu);
    }
    std::printf("  %-18s %12.1f %14.1f  (%.3f %% of one core)\n", "all link+parser", totalSwitches,
                totalCpu, totalCpu / 1e4);
    std::printf("  wake-up counters of the link and parser threads: %.1f /s\n",
                double(wakeups1 - wakeups0) / elapsed);
    const auto cpuOf = [](const rusage& r) {
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e6 +
               double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
    };
    std::printf(
        "  whole process (with the simulator and the 10 ms window timer): %.3f %% of one "
        "core\n",
        (cpuOf(ru1) - cpuOf(ru0)) / elapsed / 1e4);
}

}  // namespace

int main(int argc, char** argv) {
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    std::printf("Connection to the end of the read-back (median of %d, ms)\n", repeats);
    std::printf("  %-6s %-10s %16s %16s\n", "link", "simulator", "EqUser (75)", "EqUser2 (sync)");
    for (const Transport t : {Transport::Usb, Transport::Wifi}) {
        for (const ms pace : {ms(0), ms(5)}) {
            std::vector<double> a;
            std::vector<double> b;
            for (int i = 0; i < repeats; ++i) {
                const ReadbackTimes r = measureReadback(t, pace);
                a.push_back(r.eqUser);
                b.push_back(r.eqUser2);
            }
            const std::string sim = pace.count() == 0 ? "full speed" : "paced 5 ms";
            std::printf("  %-6s %-10s %16.1f %16.1f\n", t == Transport::Usb ? "USB" : "Wi-Fi",
                        sim.c_str(), median(a), median(b));
        }
    }

    idleScenario("Idle, USB connected, Wi-Fi link off", true, false, Transport::Usb, idleSeconds);
    idleScenario("Idle, USB connected, Wi-Fi link configured", true, true, Transport::Usb,
                 idleSeconds);
    idleScenario("Idle, Wi-Fi connected", false, true, Transport::Wifi, idleSeconds);
    return 0;
}
