#pragma once

#include <array>
#include <cstdint>

#include "model/tables.h"

namespace vexo {

// One crossover filter as the graph holds it.
struct FilterValues {
    int cutoff = 0;   // Hz; outside 20..20000 the filter keeps the shape it had
    int slopeDb = 0;  // 6, 12, ... 48 dB/oct, 0 when off
    int type = 0;     // 0 Butterworth, any other value Bessel
    bool operator==(const FilterValues&) const = default;
};

// One channel's values as the response graph holds them: what its curve is built from.
struct ChannelValues {
    std::array<int, kBands> frequency{};  // Hz, 20..20000
    std::array<double, kBands> gainDb{};  // dB, not rounded
    std::array<double, kBands> q{};
    FilterValues highPass;
    FilterValues lowPass;
    uint32_t filterFlags = 0;  // kHighPassOffBit, kLowPassOffBit (controlpoints.h)
    bool operator==(const ChannelValues&) const = default;
};

}  // namespace vexo
