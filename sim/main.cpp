// vexo_dspsim: the simulated processor on a loopback TCP port, for trying the console without
// hardware. Runs until SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sim/dspsimoptions.h"
#include "sim/simprocessor.h"
#include "sim/simtcpserver.h"

int main(int argc, char** argv) {
    using namespace vexo::sim;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const DspSimParse parsed = parseDspSimArguments(args);
    if (!parsed.options) {
        std::fprintf(stderr, "vexo_dspsim: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const DspSimOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(dspSimUsage().c_str(), stdout);
        return 0;
    }

    // Block the stop signals before any thread starts, so every thread inherits the mask and
    // only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimProcessor processor(options.processor);
    SimTcpServer server(processor, options.faults);
    std::string error;
    if (!server.start(options.host, options.port, &error)) {
        std::fprintf(stderr, "vexo_dspsim: %s\n", error.c_str());
        return 1;
    }
    const auto version = versionString(options.processor.firmwareVersion);
    std::printf("vexo_dspsim listening on %s:%u (model %d, version \"%.*s\")\n",
                options.host.c_str(), unsigned(server.port()), processor.deviceModel(),
                int(version.size()), version.data());
    std::fflush(stdout);

    int caught = 0;
    sigwait(&stopSignals, &caught);
    server.stop();

    const SimState state = processor.snapshot();
    uint64_t received = 0;
    for (uint32_t n : state.counters.received) received += n;
    std::printf("vexo_dspsim stopped: %llu frames received, %u bad, %u refused, %u unknown\n",
                static_cast<unsigned long long>(received), state.counters.badFrames,
                state.counters.refused, state.counters.unknownCodes);
    return 0;
}
