#include "graph/spectrum.h"

#include <QPainter>
#include <cmath>

namespace vexo::ui {

namespace {

const QColor kBackground(30, 30, 30);
const QColor kMinorGrid(50, 50, 53);
const QColor kMajorGrid(60, 60, 63);
const QColor kLabelText(179, 179, 179);
const QColor kMarkerText(0, 151, 251);

int gridFontHeight(int dpiX) {
    if (dpiX < 132) return 12;
    if (dpiX < 158) return 14;
    if (dpiX < 188) return 16;
    return 18;
}

// A cheap fingerprint of what the graph shows, to repaint only when it changed.
uint64_t signatureOf(const ParameterModel& m) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const int c = m.currentChannel;
    mix(uint64_t(c));
    for (int b = 0; b < kBands; ++b) {
        mix(uint64_t(m.bandFreq[c][b]));
        mix(uint64_t(m.bandGain[c][b]));
    }
    mix(uint64_t(m.lowCutFreq[c]));
    mix(uint64_t(m.highCutFreq[c]));
    mix(uint64_t(m.highPassSlope[c]));
    mix(uint64_t(m.lowPassSlope[c]));
    return h;
}

}  // namespace

CSpectrum::CSpectrum(const ParameterModel& model, const Skin& skin, QWidget* parent)
    : QWidget(parent), model_(model), skin_(skin) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CSpectrum::pixelsPerDecade(int dpiX) {
    if (dpiX < 110) return 318;
    if (dpiX < 132) return 360;
    if (dpiX < 158) return 450;
    if (dpiX < 188) return 546;
    return 590;
}

CSpectrum::PlotLayout CSpectrum::computeLayout(const QRect& client, int perDecade) {
    const int left = client.left(), top = client.top();
    const int right = client.left() + client.width(), bottom = client.top() + client.height();
    PlotLayout p;
    const int h = bottom - top - 32;
    const int m = (h % 6) / 2;
    p.plotBottom = bottom - 22 - m;
    p.plotTop = m + 10;
    p.rowHeight = h / 6;
    const int w = int((std::log10(20000.0) - std::log10(20.0)) * perDecade);
    p.plotLeft = (right - left > w + 40) ? left + (right - left - w - 40) / 2 + 30 : left + 30;
    p.plotRight = p.plotLeft + w;
    p.zeroDbY = p.plotBottom - 3 * p.rowHeight;
    return p;
}

int CSpectrum::frequencyToX(double hz) const {
    return plot_.plotLeft + int((std::log10(hz) - std::log10(20.0)) * pixelsPerDecade(skin_.dpiX));
}

int CSpectrum::gainToY(double db) const { return int(plot_.zeroDbY - plot_.rowHeight * db / 5); }

void CSpectrum::resizeEvent(QResizeEvent*) {
    plot_ = computeLayout(rect(), pixelsPerDecade(skin_.dpiX));
}

void CSpectrum::refreshFromModel() {
    const uint64_t signature = signatureOf(model_);
    if (signature == shownSignature_) return;
    shownSignature_ = signature;
    update();
}

void CSpectrum::showChannel() {
    selectedFilter_ = -1;
    update();
}

void CSpectrum::selectBand(int band) {
    if (band < 0 || band > 30) return;
    selectedBand_ = band;
    selectedFilter_ = -1;
    update();
}

void CSpectrum::selectFilter(int filter) {
    selectedFilter_ = filter < 0 ? -1 : (filter == 0 ? 0 : 1);
    selectedBand_ = -1;
    update();
}

void CSpectrum::setPeqMode(bool peq) {
    peqMode_ = peq;
    update();
}

void CSpectrum::limitOverlays(int channels) {
    overlayMask_ &= (channels >= 32 ? ~0u : (1u << channels) - 1u);
    update();
}

void CSpectrum::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    paintGrid(painter);
    paintBands(painter);
    paintMarkers(painter);
}

void CSpectrum::paintGrid(QPainter& painter) const {
    const PlotLayout& p = plot_;
    painter.setPen(QPen(kMinorGrid, 0));
    for (int decade : {10, 100, 1000}) {
        for (int k = 2; k <= 9; ++k) {
            const int hz = decade * k;
            if (hz < 30 || hz == 100 || hz == 1000 || hz == 10000) continue;
            const int x = frequencyToX(hz);
            painter.drawLine(x, p.plotBottom, x, p.plotTop);
        }
    }
    for (int k = 1; k <= 5; ++k) {
        const int y = p.plotBottom - k * p.rowHeight;
        painter.drawLine(p.plotLeft, y, p.plotRight, y);
    }
    painter.setPen(QPen(kMajorGrid, 0));
    painter.drawLine(p.plotLeft, p.plotTop, p.plotLeft, p.plotBottom);
    painter.drawLine(p.plotLeft, p.plotBottom, p.plotRight, p.plotBottom);
    for (int hz : {100, 1000, 10000, 20000}) {
        const int x = frequencyToX(hz);
        painter.drawLine(x, p.plotBottom, x, p.plotTop);
    }
    painter.drawLine(p.plotLeft, p.plotBottom - 6 * p.rowHeight, p.plotRight,
                     p.plotBottom - 6 * p.rowHeight);

    QFont font = skinFont(gridFontHeight(skin_.dpiX));
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(kLabelText);
    const int ascent = painter.fontMetrics().ascent();
    auto text = [&](int x, int y, const char* s) { painter.drawText(x, y + ascent, s); };
    const int fy = p.plotBottom + 4;
    text(p.plotLeft - 5, fy, "20");
    text(frequencyToX(50) - 5, fy, "50");
    text(frequencyToX(100) - 8, fy, "100");
    text(frequencyToX(200) - 8, fy, "200");
    text(frequencyToX(500) - 8, fy, "500");
    text(frequencyToX(1000) - 6, fy, "1K");
    text(frequencyToX(2000) - 6, fy, "2K");
    text(frequencyToX(5000) - 5, fy, "5K");
    text(frequencyToX(10000) - 8, fy, "10K");
    text(frequencyToX(20000) - 16, fy, "20K");
    const int shift = skin_.dpiX <= 188 ? 24 * skin_.dpiX / 96 : 23 * skin_.dpiX / 96;
    const int lx = p.plotLeft - shift;
    const char* levels[] = {"+15", "+10", " +5", "0dB", " -5"};
    for (int i = 0; i < 5; ++i) text(lx, p.plotBottom - (6 - i) * p.rowHeight - 6, levels[i]);
    text(lx, p.plotBottom - p.rowHeight - 6, "-10");
    text(lx, p.plotBottom - 8, "-15");
}

void CSpectrum::paintBands(QPainter& painter) const {
    const int c = model_.currentChannel;
    QFont font = skinFont(skin_.dpiX < 132 ? 16 : skin_.dpiX < 188 ? 20 : 24);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const int ascent = painter.fontMetrics().ascent();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int b = 0; b < kBands; ++b) {
        const int x = frequencyToX(model_.bandFreq[c][b]);
        const int y = gainToY((kGainCodeFlat - model_.bandGain[c][b]) / 10.0);
        const bool selected = b == selectedBand_;
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? QColor(255, 200, 0) : curveColour(c));
        painter.drawEllipse(QPoint(x, y), 3, 3);
        painter.setPen(kLabelText);
        painter.drawText(x - (b < 9 ? 3 : 8), y - 7 - ascent / 2, QString::number(b + 1));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void CSpectrum::paintMarkers(QPainter& painter) const {
    const int c = model_.currentChannel;
    const PlotLayout& p = plot_;
    painter.setFont(QFont());
    const int ascent = painter.fontMetrics().ascent();
    painter.setPen(kLabelText);
    painter.drawText(frequencyToX(model_.lowCutFreq[c]) - 5,
                     p.plotBottom - 2 * p.rowHeight + ascent, "H");
    painter.drawText(frequencyToX(model_.highCutFreq[c]) - 5,
                     p.plotBottom - p.rowHeight - 15 + ascent, "L");
}

}  // namespace vexo::ui
