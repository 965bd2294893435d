// The work of one synchronisation tick: rebuild both parameter images from the model and
// compare them with their shadows chunk by chunk, queuing the first changed chunk of each.
#include <benchmark/benchmark.h>

#include "model/deviceimages.h"
#include "protocol/consolecore.h"

namespace vexo {
namespace {

// A host that ignores everything: the ticks run on the benchmark's thread.
class QuietHost : public ConsoleHost {
  public:
    void post(ConsoleMessage, int, int) override {}
    bool send(ConsoleMessage, int, int, std::stop_token) override { return true; }
    void showMessage(MessageKind, bool, std::stop_token) override {}
    void startTimer(TimerId) override {}
    void stopTimer(TimerId) override {}
    void openProgressWindow() override {}
    std::string chooseFirmwareFile() override { return {}; }
};

void BM_BuildEqUser(benchmark::State& state) {
    ParameterModel m;
    resetToDefaults(m);
    EqUserImage image{};
    for (auto _ : state) {
        buildEqUser(m, image);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_BuildEqUser);

// A tick in which nothing changed: every chunk of both images is compared in full.
void BM_SyncTickIdle(benchmark::State& state) {
    ParameterModel m;
    QuietHost host;
    ConsoleCore core(m, host);
    resetToDefaults(m);
    core.syncTick();  // shadows now equal the images: nothing left to send
    for (auto _ : state) core.syncTick();
}
BENCHMARK(BM_SyncTickIdle);

// A tick that finds the last chunk of EqUser changed (the longest search) and queues it.
void BM_SyncTickLastChunkChanged(benchmark::State& state) {
    ParameterModel m;
    QuietHost host;
    ConsoleCore core(m, host);
    resetToDefaults(m);
    core.syncTick();
    int slope = 0;
    for (auto _ : state) {
        m.lowPassSlope[11] = (++slope) % 9;  // CH12's low-pass slope sits in chunk 42
        core.syncTick();
        state.PauseTiming();
        // Keep the send ring from filling up: the frames would be refused, not queued.
        while (core.tcpSendRing().front()) core.tcpSendRing().pop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SyncTickLastChunkChanged);

}  // namespace
}  // namespace vexo
