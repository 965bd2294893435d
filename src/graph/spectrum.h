#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "controls/skin.h"
#include "graph/bezier.h"
#include "graph/plotlayout.h"
#include "graph/spectrumvalues.h"
#include "model/parametermodel.h"

namespace vexo::ui {

// The response graph of the main window (control 1233): the plot of 20 Hz to 20 kHz and
// -15 dB to +15 dB with its grid and labels, the current channel's summed EQ and crossover
// curve with the selected band or filter shaded, the overlaid curves of other channels, the
// band numbers on the peaks, the Q handles in PEQ mode and the cutoff markers.
//
// It keeps its own copy of the values it draws (SpectrumValues), filled from the model when
// the window asks (showChannel, refreshFromModel), and the shapes built from them; painting
// only reads that state. User-interface thread only.
class CSpectrum : public QWidget {
    Q_OBJECT

  public:
    CSpectrum(const ParameterModel& model, const Skin& skin, QWidget* parent);

    const PlotLayout& plot() const { return plot_; }
    int frequencyToX(double hz) const { return FrequencyToX(plot_, hz); }
    int gainToY(double db) const { return GainToY(plot_, db); }

    uint32_t overlayMask() const { return overlayMask_; }
    int selectedBand() const { return selectedBand_; }
    int selectedFilter() const { return selectedFilter_; }
    bool peqMode() const { return peqMode_; }

    // The graph's own values and the current channel's shapes built from them.
    const SpectrumValues& values() const { return values_; }
    const CBezier& currentShapes() const { return currentShapes_; }
    // Applies `edit` to the graph's values (the setters of SpectrumValues), rebuilds the
    // shapes and repaints: the way in for the window's pushes and the graph's own drags.
    void changeValues(const std::function<void(SpectrumValues&)>& edit);

  public slots:
    // The 120 ms refresh: takes the model's values and repaints when they differ from the
    // graph's.
    void refreshFromModel();
    // The whole view for the (new) current channel: every value from the model, no band or
    // filter selected, the model's PEQ mode.
    void showChannel();
    // Band 0..30 becomes the selected one (the filter selection is dropped); other numbers
    // are ignored.
    void selectBand(int band);
    // 0 high-pass, 1 low-pass (any positive number), -1 none (any negative); drops the band
    // selection.
    void selectFilter(int filter);
    void setPeqMode(bool peq);
    // Flips whether channel 0..11's curve is overlaid (the overlay buttons).
    void toggleOverlay(int channel);
    // Drops the overlays of channels beyond `channels`.
    void limitOverlays(int channels);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void takeModel();
    void rebuildShapes();
    void paintGrid(QPainter& painter) const;
    void paintCurves(QPainter& painter) const;
    void paintBandNumbers(QPainter& painter) const;
    void paintQHandles(QPainter& painter) const;
    void paintMarkers(QPainter& painter) const;

    const ParameterModel& model_;
    const Skin& skin_;
    PlotLayout plot_;
    SpectrumValues values_;
    // The current channel's shapes, and every channel's for the overlays. Each keeps its
    // filter points while the filter's cutoff lies outside 20..20000 Hz.
    CBezier currentShapes_;
    std::array<CBezier, kChannels> channelShapes_;
    uint32_t overlayMask_ = 0;
    int selectedBand_ = -1;
    int selectedFilter_ = -1;
    bool peqMode_ = true;
};

}  // namespace vexo::ui
