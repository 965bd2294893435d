/*
 * Paints the response graph widget and keeps the state it paints from. The model's values are
 * copied into SpectrumValues, and rebuildShapes builds from them one CBezier for the current
 * channel and one per channel for the overlays; any change to the values or the layout goes
 * through rebuildShapes before the next paint. Each paint composes an off-screen pixmap in a fixed
 * order: background, grid, curves, band numbers, Q handles, then cutoff markers, so later layers
 * lie over earlier ones.
 */
#include "graph/spectrum.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include "graph/cardinalspline.h"
#include "graph/qhandles.h"

namespace vexo::ui {

namespace {

const QColor kBackground(30, 30, 30);
const QColor kMinorGrid(50, 50, 53);
const QColor kMajorGrid(60, 60, 63);
const QColor kLabelText(179, 179, 179);
const QColor kHighlight(69, 41, 22, 128);
const QColor kQHandle(255, 255, 0, 199);

constexpr float kCurveTension = 0.5f;
constexpr qreal kCurvePenWidth = 2.0;

// Grid label height in pixels by horizontal DPI, in the same bands as pixelsPerDecade from 132
// upward.
int gridFontHeight(int dpiX) {
    if (dpiX < 132) return 12;
    if (dpiX < 158) return 14;
    if (dpiX < 188) return 16;
    return 18;
}

int bandNumberFontHeight(int dpiX) {
    if (dpiX < 132) return 16;
    if (dpiX < 188) return 20;
    return 24;
}

QFont mediumSkinFont(int pixelHeight) {
    QFont font = skinFont(pixelHeight);
    font.setWeight(QFont::Medium);
    return font;
}

// Text whose top-left corner is at (x, y).
void textAt(QPainter& painter, int x, int y, const QString& text) {
    // drawText takes the baseline, so the ascent is added to turn y into the text's top.
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

QPointF toQt(PointF p) { return {p.x, p.y}; }

// One channel's curve: every run as a smooth curve through all its points, then the
// highlight polygon over it.
void DrawResponse(QPainter& painter, const ResponseDrawing& drawing) {
    // Flat caps end each run exactly at its first and last points, which lie on the plot edges
    // when clamped.
    QPen pen(curveColour(drawing.colorIndex), kCurvePenWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const std::vector<PointF>& run : drawing.runs) {
        if (run.size() < 2) continue;  // a one-point curve shows nothing
        QPainterPath path(toQt(run.front()));
        for (const CubicPiece& piece : CardinalSpline(run, kCurveTension)) {
            path.cubicTo(toQt(piece.c1), toQt(piece.c2), toQt(piece.end));
        }
        painter.drawPath(path);
    }
    if (drawing.highlight.size() >= 3) {
        QPolygonF polygon;
        polygon.reserve(qsizetype(drawing.highlight.size()));
        for (PointF p : drawing.highlight) polygon << toQt(p);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHighlight);
        painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
}

}  // namespace

// The layout is computed before takeModel because rebuildShapes places every shape with it; the
// PEQ mode is taken from the model only here and in showChannel.
CSpectrum::CSpectrum(const ParameterModel& model, const Skin& skin, QWidget* parent)
    : QWidget(parent), model_(model), skin_(skin) {
    // paintEvent covers the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    plot_ = ComputeLayout(0, 0, width(), height(), pixelsPerDecade(skin_.dpiX));
    takeModel();
    peqMode_ = model_.peqMode;
}

// edit works on values_ directly; rebuildShapes brings the shapes in step before update schedules
// the repaint.
void CSpectrum::changeValues(const std::function<void(SpectrumValues&)>& edit) {
    edit(values_);
    rebuildShapes();
    update();
}

void CSpectrum::takeModel() {
    values_.TakeModel(model_);
    rebuildShapes();
}

// Every shape is rebuilt with the current plot_, so a layout change must come first. Each CBezier
// is updated in place, so a filter whose cutoff lies outside 20..20000 Hz keeps the points it last
// had.
void CSpectrum::rebuildShapes() {
    currentShapes_.setShapes(plot_, values_.current());
    currentShapes_.setColorIndex(values_.graphChannel());
    for (int c = 0; c < kChannels; ++c) {
        CBezier& shapes = channelShapes_[size_t(c)];
        shapes.setShapes(plot_, values_.channel(c));
        shapes.setColorIndex(c);
    }
}

void CSpectrum::resizeEvent(QResizeEvent*) {
    plot_ = ComputeLayout(0, 0, width(), height(), pixelsPerDecade(skin_.dpiX));
    rebuildShapes();
}

// Compares a refreshed copy with the current values, so an unchanged model costs no shape rebuild
// or repaint on the periodic refresh.
void CSpectrum::refreshFromModel() {
    SpectrumValues fresh = values_;
    fresh.TakeModel(model_);
    if (fresh == values_) return;
    values_ = fresh;
    rebuildShapes();
    update();
}

void CSpectrum::showChannel() {
    plot_ = ComputeLayout(0, 0, width(), height(), pixelsPerDecade(skin_.dpiX));
    takeModel();
    selectedFilter_ = -1;
    selectedBand_ = -1;
    peqMode_ = model_.peqMode;
    update();
}

void CSpectrum::selectBand(int band) {
    if (band < 0 || band >= kBands) return;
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

void CSpectrum::toggleOverlay(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    // Bit c of the mask marks channel c as overlaid; XOR flips just that bit.
    overlayMask_ ^= 1u << channel;
    update();
}

void CSpectrum::limitOverlays(int channels) {
    // Keeps bits 0..channels-1: 32 or more keeps all, avoiding a shift by 32, and zero or less
    // clears the mask. Example: 4 keeps 0b1111.
    overlayMask_ &= (channels >= 32 ? ~0u : channels <= 0 ? 0u : (1u << channels) - 1u);
    update();
}

void CSpectrum::paintEvent(QPaintEvent*) {
    // Everything is drawn off screen and copied once, so a repaint never flickers.
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and tagged with the ratio, so painting in widget
    // coordinates stays sharp on high-DPI screens.
    QPixmap buffer(size() * ratio);
    buffer.setDevicePixelRatio(ratio);
    {
        QPainter painter(&buffer);
        painter.fillRect(rect(), kBackground);
        paintGrid(painter);
        paintCurves(painter);
        paintBandNumbers(painter);
        paintQHandles(painter);
        paintMarkers(painter);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CSpectrum::paintGrid(QPainter& painter) const {
    const PlotLayout& p = plot_;
    painter.setPen(QPen(kMinorGrid, 0));
    // Minor lines at 30..90, 200..900 and 2000..9000 Hz; 20 Hz is skipped because the plot's left
    // edge is drawn as a major line below.
    for (int decade : {10, 100, 1000}) {
        for (int k = 2; k <= 9; ++k) {
            const int hz = decade * k;
            if (hz < 30) continue;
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

    painter.setFont(mediumSkinFont(gridFontHeight(skin_.dpiX)));
    painter.setPen(kLabelText);
    const int fy = p.plotBottom + 4;
    textAt(painter, p.plotLeft - 5, fy, QStringLiteral("20"));
    textAt(painter, frequencyToX(50) - 5, fy, QStringLiteral("50"));
    textAt(painter, frequencyToX(100) - 8, fy, QStringLiteral("100"));
    textAt(painter, frequencyToX(200) - 8, fy, QStringLiteral("200"));
    textAt(painter, frequencyToX(500) - 8, fy, QStringLiteral("500"));
    textAt(painter, frequencyToX(1000) - 6, fy, QStringLiteral("1K"));
    textAt(painter, frequencyToX(2000) - 6, fy, QStringLiteral("2K"));
    textAt(painter, frequencyToX(5000) - 5, fy, QStringLiteral("5K"));
    textAt(painter, frequencyToX(10000) - 8, fy, QStringLiteral("10K"));
    textAt(painter, frequencyToX(20000) - 16, fy, QStringLiteral("20K"));
    // The level labels' left margin scales with DPI, 24/96 of it up to 188 DPI and 23/96 beyond:
    // 24 pixels at 96 DPI, 46 at 192.
    const int shift = skin_.dpiX <= 188 ? 24 * skin_.dpiX / 96 : 23 * skin_.dpiX / 96;
    const int lx = p.plotLeft - shift;
    // i = 0 labels the sixth row line (+15 dB) and i = 4 the second (-5 dB), each label starting 6
    // pixels above its line.
    const char* levels[] = {"+15", "+10", " +5", "0dB", " -5"};
    for (int i = 0; i < 5; ++i) {
        textAt(painter, lx, p.plotBottom - (6 - i) * p.rowHeight - 6,
               QString::fromLatin1(levels[i]));
    }
    textAt(painter, lx, p.plotBottom - p.rowHeight - 6, QStringLiteral("-10"));
    textAt(painter, lx, p.plotBottom - 8, QStringLiteral("-15"));
}

void CSpectrum::paintCurves(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Integer coordinates mean pixel centres, as for the grid lines.
    painter.translate(0.5, 0.5);
    const int current = values_.graphChannel();
    for (int c = 0; c < kChannels; ++c) {
        // Overlays are drawn first, skipping the current channel, so the current curve and its
        // highlight lie on top; overlays never show a selection.
        if (!(overlayMask_ & (1u << c)) || c == current) continue;
        const CBezier& shapes = channelShapes_[size_t(c)];
        DrawResponse(painter,
                     shapes.ComputeResponse(plot_, -1, -1, values_.channel(c).filterFlags));
    }
    DrawResponse(painter, currentShapes_.ComputeResponse(plot_, selectedBand_, selectedFilter_,
                                                         values_.current().filterFlags));
    painter.restore();
}

void CSpectrum::paintBandNumbers(QPainter& painter) const {
    painter.setFont(mediumSkinFont(bandNumberFontHeight(skin_.dpiX)));
    painter.setPen(kLabelText);
    for (int b = 0; b < kBands; ++b) {
        // Point 3 is the band's peak, so each number follows its band on the curve; one-digit
        // numbers shift 3 pixels left, two-digit ones 8.
        const Point peak = currentShapes_.bandPoints(b)[3];
        textAt(painter, peak.x - (b < 9 ? 3 : 8), peak.y - 7, QString::number(b + 1));
    }
}

void CSpectrum::paintQHandles(QPainter& painter) const {
    // Handles appear only in PEQ mode with a band selected; the range check keeps bandPoints and q
    // from being indexed past their arrays.
    if (!peqMode_ || selectedBand_ < 0 || selectedBand_ >= kBands) return;
    const Point peak = currentShapes_.bandPoints(selectedBand_)[3];
    // The offset comes from the graph's own Q for the band, so a Q drag moves the handles on the
    // next paint.
    const int offset = QHandleOffset(values_.current().q[size_t(selectedBand_)]);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);  // centred on the peak as drawn by the curve
    painter.setPen(Qt::NoPen);
    painter.setBrush(kQHandle);
    for (QHandleSide side : {QHandleSide::Left, QHandleSide::Right}) {
        QPolygon polygon;
        for (Point corner : QHandlePolygon(peak, offset, side))
            polygon << QPoint(corner.x, corner.y);
        painter.drawPolygon(polygon);
    }
    painter.restore();
}

void CSpectrum::paintMarkers(QPainter& painter) const {
    const PlotLayout& p = plot_;
    // The plain default face at the size of a device context's stock font (16 pixels at 96
    // DPI), which follows the screen's resolution.
    QFont font;
    font.setPixelSize(skin_.scale(16));
    painter.setFont(font);
    painter.setPen(kLabelText);
    // The markers follow the graph's own cutoffs through frequencyToX, so a cutoff below 1 Hz is
    // placed as 1 Hz.
    textAt(painter, frequencyToX(values_.HighPassCutoff()) - 5, p.plotBottom - 2 * p.rowHeight,
           QStringLiteral("H"));
    textAt(painter, frequencyToX(values_.LowPassCutoff()) - 5, p.plotBottom - p.rowHeight - 15,
           QStringLiteral("L"));
}

}  // namespace vexo::ui
