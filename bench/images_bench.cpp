// The work of one synchronisation tick on the model side: rebuild both parameter images from
// the model and compare them with their shadows chunk by chunk.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "model/deviceimages.h"

namespace vexo {
namespace {

struct Chunk {
    size_t offset, length;
};

// EqUser: chunk 0 at 0/55, chunks 1..41 at 56k-1/56, chunk 42 at 2351/20. EqUser2: 7 x 56, 13.
template <size_t N>
size_t firstDifferingChunk(const std::array<uint8_t, N>& image, std::array<uint8_t, N>& shadow,
                           const Chunk* chunks, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        const auto first = image.begin() + chunks[k].offset;
        const auto last = first + chunks[k].length;
        if (!std::equal(first, last, shadow.begin() + chunks[k].offset)) {
            std::copy(first, last, shadow.begin() + chunks[k].offset);
            return k;
        }
    }
    return count;
}

std::array<Chunk, 43> eqUserChunks() {
    std::array<Chunk, 43> c{};
    c[0] = {0, 55};
    for (size_t k = 1; k <= 41; ++k) c[k] = {56 * k - 1, 56};
    c[42] = {2351, 20};
    return c;
}

std::array<Chunk, 8> eqUser2Chunks() {
    std::array<Chunk, 8> c{};
    for (size_t k = 0; k < 7; ++k) c[k] = {56 * k, 56};
    c[7] = {392, 13};
    return c;
}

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
    resetToDefaults(m);
    EqUserImage image{}, shadow{};
    EqUser2Image image2{}, shadow2{};
    buildEqUser(m, shadow);
    buildEqUser2(m, shadow2);
    const auto chunks = eqUserChunks();
    const auto chunks2 = eqUser2Chunks();
    for (auto _ : state) {
        buildEqUser(m, image);
        benchmark::DoNotOptimize(firstDifferingChunk(image, shadow, chunks.data(), chunks.size()));
        buildEqUser2(m, image2);
        benchmark::DoNotOptimize(
            firstDifferingChunk(image2, shadow2, chunks2.data(), chunks2.size()));
    }
}
BENCHMARK(BM_SyncTickIdle);

}  // namespace
}  // namespace vexo
