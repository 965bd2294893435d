#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "graph/plotlayout.h"

namespace vexo {

// A control point of a response shape, in the graph's client pixels.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// An EQ band's bump: points 0-3 are its first cubic segment, points 3-6 its second (point 3,
// the peak, is shared).
inline constexpr int pointsPerBand = 7;
using BandPoints = std::array<Point, pointsPerBand>;
// A crossover filter's roll-off: one cubic segment.
using FilterPoints = std::array<Point, 4>;

enum class FilterKind { HighPass = 0, LowPass = 1 };

// Bits of a channel's filter flags word.
inline constexpr uint32_t kHighPassOffBit = 1u << 0;
inline constexpr uint32_t kLowPassOffBit = 1u << 1;

// A filter slope as the graph holds it: dB per octave (6..48), or 0 with `off` set.
struct FilterSlope {
    int slopeDb = 0;
    bool off = true;
    bool operator==(const FilterSlope&) const = default;
};

// The slope of a SlopeIndex: 0..7 give 6, 12, ... 48 dB/oct and on; any other index (8 is the
// list's off entry) gives 0 and off. Pure.
FilterSlope SlopeFromIndex(int slopeIndex);

// The absolute y (far below the plot) at which a filter's roll-off ends, by slope in dB/oct
// and type (0 Butterworth, any other value Bessel); `zeroDbY` for a slope not in 6, 12, ... 48
// (so an off filter stays flat). Pure.
int FilterDepth(int slopeDb, int type, int zeroDbY);

// The seven control points of a band at `hz` with Q `q` and gain `db`: feet on the 0 dB line,
// the peak at (x(hz), y(db)); Q from 0.7 up uses feet at +-398/q and shoulders at +-39.8/q,
// below 0.7 fixed feet at +-542.857 and shoulders at +-35/q and +-30/q (every offset truncated
// toward zero after adding it to the peak's x). A Q outside 0.1..10 (or not a number) is taken
// as the nearest of those limits, so a graph that holds no Q yet cannot divide by zero. Pure.
BandPoints BandControlPoints(const PlotLayout& layout, double hz, double q, double db);

// The four control points of a high-pass or low-pass filter at cutoff `hz`, with its slope in
// dB/oct and its type; nothing when the cutoff lies outside 20..20000 Hz (the caller keeps the
// points it had). Pure.
std::optional<FilterPoints> FilterControlPoints(const PlotLayout& layout, FilterKind kind, int hz,
                                                int slopeDb, int type);

}  // namespace vexo
