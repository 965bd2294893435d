#pragma once

namespace vexo {

// Where the response graph's plot sits in the graph's client pixels: 20 Hz to 20 kHz across,
// six 5-dB rows from -15 dB (plotBottom) up to +15 dB. Recomputed whenever the graph is given
// its rectangle; plain data, safe to copy between threads.
struct PlotLayout {
    int plotLeft = 0;    // x of 20 Hz
    int plotRight = 0;   // x of 20 kHz
    int plotTop = 0;     // top of the plot area
    int plotBottom = 0;  // y of -15 dB
    int rowHeight = 0;   // one 5-dB row
    int zeroDbY = 0;     // y of 0 dB
    // The horizontal scale the layout was computed for (see pixelsPerDecade).
    int pixelsPerDecade = 318;

    bool operator==(const PlotLayout&) const = default;
};

// Pixels per frequency decade for a horizontal screen resolution: 318 below 110 DPI, 360 up
// to 131, 450 up to 157, 546 up to 187, 590 from 188. Any DPI is accepted. Pure.
int pixelsPerDecade(int dpiX);

// The plot inside the client rectangle (left, top, right, bottom), with integer arithmetic:
// the plot is 3 decades wide (954 pixels at 318 per decade), centred when the rectangle is
// wider than that plus 40, and its height is six whole rows. A rectangle too small for the
// plot gives a layout that overhangs it (never a failure). Pure.
PlotLayout ComputeLayout(int left, int top, int right, int bottom, int pixelsPerDecade);

// x of a frequency: plotLeft + trunc((log10 f - log10 20) x pixelsPerDecade). Frequencies
// below 20 Hz lie left of the plot; a frequency below 1 Hz (or not a number) is taken as 1 Hz,
// so the result stays finite. Pure.
int FrequencyToX(const PlotLayout& layout, double hz);

// The whole number of Hz at x: trunc(10^((x - plotLeft) / pixelsPerDecade + log10 20)); the
// inverse of FrequencyToX within a pixel. Far right of the plot the result saturates at the
// largest int. Pure.
int XToFrequency(const PlotLayout& layout, int x);

// y of a gain in dB: trunc(zeroDbY - rowHeight x dB / 5); a gain that is not a finite number
// counts as 0 dB. Pure.
int GainToY(const PlotLayout& layout, double db);

// The gain in dB at y, (zeroDbY - y) x 5 / rowHeight, not rounded; 0 when the layout has no
// rows. Pure.
double YToGain(const PlotLayout& layout, int y);

}  // namespace vexo
