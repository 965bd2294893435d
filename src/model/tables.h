#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vexo {

inline constexpr int kChannels = 12;
inline constexpr int kBands = 31;
inline constexpr int kInputs = 16;
inline constexpr int kBridgePairs = 6;
inline constexpr int kLinkGroups = 12;

inline constexpr int kMinFreq = 20;
inline constexpr int kMaxFreq = 20000;
inline constexpr int kGainCodeFlat = 150;   // 0 dB; a band at this code counts as bypassed
inline constexpr int kGainCodeMax = 300;    // -15 dB (code 0 is +15 dB)
inline constexpr int kAttenOff = 60;        // attenuation 60 dB means silent ("OFF")
inline constexpr int kDelayMaxSteps = 599;  // samples at 48 kHz
inline constexpr int kSlopeOff = 8;         // SlopeIndex 8: the filter is off
inline constexpr int kQIndexCount = 112;
inline constexpr int kDefaultQIndex = 87;  // QTable[87] = 4.32
inline constexpr double kDefaultQ = 4.32;

// Centre frequencies of the 31 bands in Hz, band 0 first.
inline constexpr std::array<int32_t, kBands> DefaultBandFreqs = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// The Q values a band steps through with keys and the wheel. Written as literals so that
// each entry is the double nearest to its decimal text (index 50 is 1.41, not 1.40).
inline constexpr std::array<double, kQIndexCount> QTable = {
    // 0..20: 0.10 to 0.30 in steps of 0.01
    0.10, 0.11, 0.12, 0.13, 0.14, 0.15, 0.16, 0.17, 0.18, 0.19, 0.20, 0.21, 0.22, 0.23, 0.24, 0.25,
    0.26, 0.27, 0.28, 0.29, 0.30,
    // 21..30: 0.32 to 0.50 in steps of 0.02
    0.32, 0.34, 0.36, 0.38, 0.40, 0.42, 0.44, 0.46, 0.48, 0.50,
    // 31..40: 0.54 to 0.90 in steps of 0.04
    0.54, 0.58, 0.62, 0.66, 0.70, 0.74, 0.78, 0.82, 0.86, 0.90,
    // 41..49: 0.95 to 1.35 in steps of 0.05
    0.95, 1.00, 1.05, 1.10, 1.15, 1.20, 1.25, 1.30, 1.35,
    // 50..52
    1.41, 1.45, 1.50,
    // 53..62: 1.56 to 2.10 in steps of 0.06
    1.56, 1.62, 1.68, 1.74, 1.80, 1.86, 1.92, 1.98, 2.04, 2.10,
    // 63..82: 2.18 to 3.70 in steps of 0.08
    2.18, 2.26, 2.34, 2.42, 2.50, 2.58, 2.66, 2.74, 2.82, 2.90, 2.98, 3.06, 3.14, 3.22, 3.30, 3.38,
    3.46, 3.54, 3.62, 3.70,
    // 83..92
    3.82, 3.94, 4.06, 4.18, 4.32, 4.42, 4.54, 4.66, 4.78, 4.90,
    // 93..107: 5.2 to 8.0 in steps of 0.2
    5.2, 5.4, 5.6, 5.8, 6.0, 6.2, 6.4, 6.6, 6.8, 7.0, 7.2, 7.4, 7.6, 7.8, 8.0,
    // 108..111
    8.5, 9.0, 9.5, 10.0};

// Slope list texts by SlopeIndex; index 8 is the off entry.
inline constexpr std::array<std::string_view, 9> SlopeIndexTexts = {
    "6dB/Oct",  "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
    "36dB/Oct", "42dB/Oct", "48dB/Oct", "   OFF"};

// Filter type texts: 0 Butterworth, 1 Bessel.
inline constexpr std::array<std::string_view, 2> FilterTypeTexts = {"Butterworth", "Bessel"};

// The channel labels "CH1".."CH12".
inline constexpr std::array<std::string_view, kChannels> ChannelLabels = {
    "CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8", "CH9", "CH10", "CH11", "CH12"};

}  // namespace vexo
