#pragma once

#include <QWidget>

#include "controls/skin.h"
#include "model/parametermodel.h"

namespace vexo::ui {

// The response graph of the main window (control 1233): the plot of 20 Hz to 20 kHz and
// -15 dB to +15 dB with its grid and labels, the current channel's band numbers at their
// frequencies and the crossover markers. It reads the model it shows; the window tells it
// when the channel, the selection or the mode changed.
class CSpectrum : public QWidget {
    Q_OBJECT

  public:
    CSpectrum(const ParameterModel& model, const Skin& skin, QWidget* parent);

    // The plot's geometry in client pixels, from the client rectangle.
    struct PlotLayout {
        int plotLeft = 0, plotRight = 0, plotTop = 0, plotBottom = 0, rowHeight = 0, zeroDbY = 0;
    };
    static PlotLayout computeLayout(const QRect& client, int pixelsPerDecade);
    static int pixelsPerDecade(int dpiX);
    int frequencyToX(double hz) const;
    int gainToY(double db) const;
    const PlotLayout& plot() const { return plot_; }

    uint32_t overlayMask() const { return overlayMask_; }
    int selectedBand() const { return selectedBand_; }
    int selectedFilter() const { return selectedFilter_; }
    bool peqMode() const { return peqMode_; }

  public slots:
    // The 120 ms refresh: repaints when the model's values for the graph changed.
    void refreshFromModel();
    // The whole view for the (new) current channel.
    void showChannel();
    void selectBand(int band);
    // 0 high-pass, 1 low-pass, -1 none.
    void selectFilter(int filter);
    void setPeqMode(bool peq);
    // Drops the overlays of channels beyond `channels`.
    void limitOverlays(int channels);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void paintGrid(QPainter& painter) const;
    void paintBands(QPainter& painter) const;
    void paintMarkers(QPainter& painter) const;

    const ParameterModel& model_;
    const Skin& skin_;
    PlotLayout plot_;
    uint32_t overlayMask_ = 0;
    int selectedBand_ = -1;
    int selectedFilter_ = -1;
    bool peqMode_ = true;
    uint64_t shownSignature_ = 0;
};

}  // namespace vexo::ui
