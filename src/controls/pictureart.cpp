/*
 * Paints every picture of the face from code, not from files: paintPicture chooses a drawing
 * routine by the picture's role and passes state, index and bracket to it. Small helpers build the
 * shared shapes (rounded gradient keys, panels, glyphs) from one palette. The main background
 * reads control and panel rectangles from MainLayout for the matching size bracket, so its panels
 * line up with where the controls are placed. All drawing goes into the caller's painter at the
 * given size; only mainBackground changes the painter's transform, and it restores it before
 * returning.
 */
#include "controls/pictureart.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

#include "controls/controlids.h"
#include "controls/mainlayout.h"
#include "controls/skin.h"

namespace vexo::ui {
namespace {

// The palette of the face and its buttons.
const QColor kFace(45, 45, 48);  // the window itself (windowBrush)
const QColor kPanel(37, 37, 38);
const QColor kPanelEdge(62, 62, 67);
const QColor kStripArea(33, 33, 35);
const QColor kAccent(0, 151, 251);
const QColor kAccentDeep(0, 98, 184);
const QColor kMuteRed(216, 56, 56);
const QColor kAmber(240, 170, 40);
const QColor kGlyph(200, 200, 206);

// Link group colours, one per group 0..11: distinct hues that carry white text.
const std::array<QColor, 12> kGroupColours = {
    QColor(206, 64, 52),  QColor(222, 118, 30), QColor(190, 160, 20), QColor(84, 160, 52),
    QColor(28, 148, 128), QColor(30, 138, 200), QColor(58, 86, 196),  QColor(122, 76, 196),
    QColor(178, 64, 152), QColor(146, 104, 62), QColor(96, 118, 132), QColor(192, 80, 104)};

// Linear blend per channel, alpha included: t 0 gives a and t 1 gives b, so mix(kAccent, kFace,
// 0.25) is three quarters accent.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(
        float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
        float(a.blueF() * (1 - t) + b.blueF() * t), float(a.alphaF() * (1 - t) + b.alphaF() * t));
}

// A floating rectangle covering the whole picture, so that drawing routines can work in fractional
// coordinates.
QRectF whole(QSize size) { return QRectF(0, 0, size.width(), size.height()); }

// A rounded key: vertical gradient, one-pixel edge and a faint light line along its top.
void key(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& edge,
         int highlight = 22) {
    // The corner radius is a fifth of the shorter side, held between 1.5 and 8. A 40×20 key gets
    // 4, a 5×5 key gets 1.5 and a 100×60 key gets 8.
    const qreal radius = std::clamp(std::min(r.width(), r.height()) * 0.2, 1.5, 8.0);
    // Insetting by half a pixel puts the 1-pixel edge on pixel centres, so it is drawn sharp and
    // fully inside r.
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    p.drawRoundedRect(body, radius, radius);
    // The top highlight is drawn only when highlight is positive and the body is taller than 6 px;
    // pressed and flat keys pass 0.
    if (highlight > 0 && body.height() > 6) {
        p.setPen(QPen(QColor(255, 255, 255, highlight), 1));
        p.drawLine(QPointF(body.left() + radius, body.top() + 1),
                   QPointF(body.right() - radius, body.top() + 1));
    }
}

void neutralKey(QPainter& p, const QRectF& r) {
    key(p, r, QColor(68, 68, 74), QColor(50, 50, 55), QColor(92, 92, 99));
}

void pressedKey(QPainter& p, const QRectF& r) {
    // The pressed key inverts the gradient (darker at the top) and takes an edge of accent blended
    // a quarter toward the face.
    key(p, r, QColor(32, 32, 35), QColor(44, 44, 48), mix(kAccent, kFace, 0.25), 0);
}

void litKey(QPainter& p, const QRectF& r, const QColor& colour) {
    // The gradient runs from 35% lighter to 35% darker around the given colour, with a lighter
    // edge and a strong highlight.
    key(p, r, colour.lighter(135), colour.darker(135), colour.lighter(160), 60);
}

void panel(QPainter& p, const QRectF& r, const QColor& fill = kPanel, qreal radius = 4) {
    p.setPen(QPen(kPanelEdge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A loudspeaker seen from the side, fitted in `r`; with waves while sounding, crossed out
// while muted.
void speaker(QPainter& p, const QRectF& r, const QColor& colour, bool muted) {
    // The drawing height is capped at 0.6 of the width, and unit is a tenth of it: a 30×20 rect
    // gives h = min(20, 18) = 18 and unit 1.8. The body sits 4 units left of centre to leave room
    // for the waves or the cross.
    const qreal h = std::min(r.height(), r.width() * 0.6);
    const qreal unit = h / 10;
    const QPointF o(r.center().x() - 4 * unit, r.center().y());
    QPainterPath body;
    body.moveTo(o + QPointF(-3 * unit, -1.8 * unit));
    body.lineTo(o + QPointF(-0.6 * unit, -1.8 * unit));
    body.lineTo(o + QPointF(2.6 * unit, -4.6 * unit));
    body.lineTo(o + QPointF(2.6 * unit, 4.6 * unit));
    body.lineTo(o + QPointF(-0.6 * unit, 1.8 * unit));
    body.lineTo(o + QPointF(-3 * unit, 1.8 * unit));
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(body);
    QPen pen(colour, std::max(1.2, unit * 1.1), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (muted) {
        // The cross is centred 6.6 units right of the body's origin, roughly where the waves would
        // be.
        const QPointF c = o + QPointF(6.6 * unit, 0);
        p.drawLine(c + QPointF(-2.2 * unit, -2.2 * unit), c + QPointF(2.2 * unit, 2.2 * unit));
        p.drawLine(c + QPointF(-2.2 * unit, 2.2 * unit), c + QPointF(2.2 * unit, -2.2 * unit));
    } else {
        for (int i = 1; i <= 2; ++i) {
            // Two arcs of radius 4.6 and 7 units, from -45° to +45° (Qt angles are in sixteenths
            // of a degree), centred 1.6 units right of the origin.
            const qreal rad = (2.2 + 2.4 * i) * unit;
            const QRectF arc(o.x() + 1.6 * unit - rad, o.y() - rad, 2 * rad, 2 * rad);
            p.drawArc(arc, -45 * 16, 90 * 16);
        }
    }
}

// Two chain links side by side, for the bridge buttons.
void chain(QPainter& p, const QRectF& r, const QColor& colour) {
    // Each link is 42% of r's height tall and 1.5 times that wide. The links run from c − 0.9w to
    // c + 0.1w and from c − 0.1w to c + 0.9w, so they overlap by 0.2w and the pair is centred on
    // c.
    const qreal h = r.height() * 0.42;
    const qreal w = h * 1.5;
    const qreal stroke = std::max(1.2, h / 6);
    p.setPen(QPen(colour, stroke));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    p.drawRoundedRect(QRectF(c.x() - w * 0.9, c.y() - h / 2, w, h), h / 2, h / 2);
    p.drawRoundedRect(QRectF(c.x() - w * 0.1, c.y() - h / 2, w, h), h / 2, h / 2);
}

void windowGlyph(QPainter& p, const QRectF& r, bool close, const QColor& colour) {
    // The glyph size is 18% of the shorter side; close draws an X, otherwise a single dash just
    // below the centre.
    const qreal s = std::min(r.width(), r.height()) * 0.18;
    const QPointF c = r.center();
    p.setPen(QPen(colour, std::max(1.4, s / 2.2), Qt::SolidLine, Qt::RoundCap));
    if (close) {
        p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
        p.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
    } else {
        p.drawLine(c + QPointF(-s * 1.1, s * 0.4), c + QPointF(s * 1.1, s * 0.4));
    }
}

void windowButton(QPainter& p, QSize size, bool close, bool pressed) {
    const QRectF r = whole(size).adjusted(1, 1, -1, -1);
    const qreal radius = std::min(r.width(), r.height()) * 0.18;
    p.setPen(QPen(QColor(255, 255, 255, pressed ? 60 : 30), 1));
    // Pressed, the close button fills red and the other button a brighter translucent white;
    // unpressed, both keep a faint white fill.
    p.setBrush(pressed ? (close ? QColor(196, 43, 43) : QColor(255, 255, 255, 46))
                       : QColor(255, 255, 255, 12));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    windowGlyph(p, r, close, pressed ? QColor(255, 255, 255) : kGlyph);
}

QFont boldFont(int pixelHeight) {
    // Same family as the skin's other text, only bolder.
    QFont f = skinFont(pixelHeight);
    f.setWeight(QFont::Bold);
    return f;
}

// The product mark: an accent tile with three level bars, the name and a small subtitle.
void logo(QPainter& p, QSize size, bool withSubtitle) {
    const qreal h = size.height();
    // The tile is 62% of the height and sits 22% of the height from the left edge. The four bars
    // stand on a common baseline, one bar width and a half apart, at fixed fractions of 66% of the
    // tile.
    const qreal tile = h * 0.62;
    const QRectF tileRect(h * 0.22, (h - tile) / 2, tile, tile);
    QLinearGradient g(tileRect.topLeft(), tileRect.bottomRight());
    g.setColorAt(0, kAccent.lighter(120));
    g.setColorAt(1, kAccentDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tileRect, tile * 0.22, tile * 0.22);
    const qreal barWidth = tile * 0.13;
    const std::array<qreal, 4> levels = {0.38, 0.7, 0.52, 0.84};
    p.setBrush(QColor(255, 255, 255, 235));
    for (size_t i = 0; i < levels.size(); ++i) {
        const qreal x = tileRect.left() + tile * 0.17 + qreal(i) * barWidth * 1.55;
        const qreal barHeight = tile * 0.66 * levels[i];
        p.drawRoundedRect(
            QRectF(x, tileRect.bottom() - tile * 0.17 - barHeight, barWidth, barHeight),
            barWidth / 2, barWidth / 2);
    }
    // The text starts a fifth of the height after the tile and ends 2 px before the right edge.
    const qreal textLeft = tileRect.right() + h * 0.2;
    const QRectF textRect(textLeft, 0, size.width() - textLeft - 2, h);
    p.setPen(QColor(238, 238, 242));
    // Without the subtitle, the name alone is larger and vertically centred.
    if (!withSubtitle) {
        p.setFont(boldFont(int(h * 0.46)));
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("vexo"));
        return;
    }
    p.setFont(boldFont(int(h * 0.42)));
    p.drawText(QRectF(textLeft, h * 0.08, textRect.width(), h * 0.56),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("vexo"));
    // The subtitle is a fifth of the height, never smaller than 7 px, and slightly letter-spaced.
    QFont sub = skinFont(std::max(7, int(h * 0.2)));
    sub.setLetterSpacing(QFont::PercentageSpacing, 118);
    p.setFont(sub);
    p.setPen(QColor(150, 150, 158));
    p.drawText(QRectF(textLeft + 1, h * 0.6, textRect.width(), h * 0.3),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DSP CONSOLE"));
}

void linkStatus(QPainter& p, QSize size, bool connected) {
    const QRectF r = whole(size).adjusted(1, 1, -1, -1);
    const QPointF c = r.center();
    const qreal radius = std::min(r.width(), r.height()) / 2;
    // Only a connected LED gets a visible glow; disconnected, the glow gradient is fully
    // transparent and the LED is a dark red.
    const QColor core = connected ? QColor(96, 220, 110) : QColor(150, 46, 46);
    QRadialGradient glow(c, radius);
    glow.setColorAt(0, connected ? QColor(96, 220, 110, 110) : QColor(0, 0, 0, 0));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, radius, radius);
    const qreal led = radius * 0.62;
    // The highlight centre is moved up and left of the LED's centre so that it reads as a lit
    // dome.
    QRadialGradient body(c - QPointF(led * 0.3, led * 0.35), led * 1.2);
    body.setColorAt(0, core.lighter(connected ? 150 : 120));
    body.setColorAt(1, core.darker(connected ? 120 : 150));
    p.setPen(QPen(QColor(20, 20, 22), 1));
    p.setBrush(body);
    p.drawEllipse(c, led, led);
}

void track(QPainter& p, QSize size, int thumbHeight, int divisions, bool levelTint) {
    const QRectF r = whole(size);
    p.fillRect(r, kPanel);
    // The groove is 16% of the width but at least 4 px. Its ends sit half a thumb height in from
    // the picture's ends, matching where the thumb's centre lies at either end of travel.
    const qreal groove = std::max(4.0, size.width() * 0.16);
    const qreal top = thumbHeight / 2.0;
    const qreal bottom = size.height() - thumbHeight / 2.0;
    const qreal cx = size.width() / 2.0;
    const QRectF grooveRect(cx - groove / 2, top - groove / 2, groove, bottom - top + groove);
    QLinearGradient g(grooveRect.topLeft(), grooveRect.bottomLeft());
    // With levelTint, the groove fades from an accent tint at the top to near black; otherwise it
    // is uniformly dark.
    if (levelTint) {
        g.setColorAt(0, mix(kAccentDeep, QColor(16, 16, 18), 0.45));
        g.setColorAt(1, QColor(16, 16, 18));
    } else {
        g.setColorAt(0, QColor(16, 16, 18));
        g.setColorAt(1, QColor(16, 16, 18));
    }
    p.setPen(QPen(QColor(74, 74, 80), 1));
    p.setBrush(g);
    p.drawRoundedRect(grooveRect.adjusted(0.5, 0.5, -0.5, -0.5), groove / 2, groove / 2);
    const qreal tick = std::max(2.0, size.width() * 0.16);
    for (int i = 0; i <= divisions; ++i) {
        // There are divisions + 1 ticks, evenly spaced and rounded to whole pixels plus a half for
        // a sharp line. Example: height 200, thumb 20 and 6 divisions give ticks at 10, 40, … 190.
        const qreal y = std::round(top + (bottom - top) * i / divisions) + 0.5;
        // Only untinted tracks with an even number of divisions get the longer, brighter centre
        // tick (i = 3 for 6).
        const bool centre = !levelTint && i * 2 == divisions;
        const qreal length = centre ? tick * 1.5 : tick;
        p.setPen(QPen(centre ? QColor(170, 170, 176) : QColor(96, 96, 104), 1));
        p.drawLine(QPointF(cx - groove / 2 - 2 - length, y), QPointF(cx - groove / 2 - 2, y));
        p.drawLine(QPointF(cx + groove / 2 + 2, y), QPointF(cx + groove / 2 + 2 + length, y));
    }
}

void thumbStrip(QPainter& p, QSize size) {
    // The picture is split into three frames stacked top to bottom, each inset by 1 px: normal,
    // released, pressed.
    const qreal fh = size.height() / 3.0;
    for (int frame = 0; frame < 3; ++frame) {
        const QRectF r(1, frame * fh + 1, size.width() - 2, fh - 2);
        QColor top(226, 226, 232), bottom(146, 146, 154), line(40, 40, 44);
        if (frame == 1) {  // released: a touch brighter, as just let go
            top = QColor(244, 244, 248);
            bottom = QColor(168, 168, 176);
        } else if (frame == 2) {  // pressed: the accent
            top = kAccent.lighter(140);
            bottom = kAccentDeep;
            line = QColor(255, 255, 255);
        }
        key(p, r, top, bottom, bottom.darker(140), 90);
        // A grip line across the middle 60% of each frame, about a tenth of the frame height thick
        // but at least 1 px.
        p.setPen(QPen(line, std::max(1.0, fh / 10)));
        const qreal y = r.center().y();
        p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(r.right() - r.width() * 0.2, y));
    }
}

void comboButton(QPainter& p, QSize size) {
    const QRectF r = whole(size);
    p.fillRect(r, QColor(51, 51, 55));
    p.setPen(QPen(QColor(67, 67, 70), 1));
    // A vertical separator on the left edge, stopping 3 px from top and bottom.
    p.drawLine(QPointF(0.5, 3), QPointF(0.5, r.height() - 3));
    const qreal s = std::min(r.width(), r.height()) * 0.18;
    // The chevron is nudged a quarter of its size below centre so that it looks optically centred.
    const QPointF c = r.center() + QPointF(0.5, s * 0.25);
    p.setPen(QPen(QColor(179, 179, 179), std::max(1.4, s / 2.5), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF chevron[] = {c + QPointF(-s, -s / 2), c + QPointF(0, s / 2),
                               c + QPointF(s, -s / 2)};
    p.drawPolyline(chevron, 3);
}

void dialogBackground(QPainter& p, QSize size, bool accentRule) {
    const QRectF r = whole(size);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(50, 50, 54));
    g.setColorAt(1, QColor(40, 40, 43));
    p.fillRect(r, g);
    // Example: a 200 px high dialog gets a 30 px title band and a 10 px margin, so the inner panel
    // starts at y 40 and is 150 px high.
    const qreal title = std::round(size.height() * 0.15);
    p.fillRect(QRectF(0, 0, r.width(), title), QColor(34, 34, 37));
    // Only the accentRule variant draws the rule under the title in the accent colour.
    p.setPen(QPen(accentRule ? kAccent : QColor(67, 67, 67), 1));
    p.drawLine(QPointF(0, title - 0.5), QPointF(r.width(), title - 0.5));
    const qreal margin = std::round(size.height() * 0.05);
    panel(p,
          QRectF(margin, title + margin, r.width() - 2 * margin, r.height() - title - 2 * margin));
    p.setPen(QPen(QColor(84, 84, 90), 1));
    p.setBrush(Qt::NoBrush);
    // The outer frame is drawn last, on top of the title band and the gradient.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The window's face: top bar, the panels that frame the graph, the crossover, the band grid,
// the master column and the channel strips, placed where the layout of that bracket puts them.
void mainBackground(QPainter& p, QSize size, int kind, int ownBracket) {
    // kind selects the layout model (0 gives 0, 1 gives 3, anything else gives 2); only kind 2
    // uses the Twelve group's sizes.
    const int model = kind == 0 ? 0 : kind == 1 ? 3 : 2;
    const ModelGroup group = kind == 2 ? ModelGroup::Twelve : ModelGroup::Six;
    int bracket = 0;
    // Brackets 1 to 5 are searched for one whose window size equals size exactly; when several
    // match, the last one wins.
    for (int b = 1; b <= 5; ++b) {
        if (face::windowSizeOf(group, b) == size) bracket = b;
    }
    p.save();
    if (bracket == 0) {  // another size: the own bracket's face, stretched
        bracket = ownBracket;
        const QSize own = face::windowSizeOf(group, ownBracket);
        // Drawing is scaled from the own bracket's size to the requested one. Everything below
        // then works in the own bracket's coordinates, so ownBracket must be between 1 and 5.
        p.scale(qreal(size.width()) / own.width(), qreal(size.height()) / own.height());
        size = own;
    }
    // Bracket n uses the n-th DPI step, from 96 for bracket 1 to 192 for bracket 5.
    static constexpr std::array<int, 5> kDpi = {96, 120, 144, 168, 192};
    const MainLayout layout(LayoutKey{model, kDpi[size_t(bracket - 1)], false});
    // Panel corners grow with the bracket, from 4 to 8.
    const qreal radius = 3 + bracket;

    p.fillRect(whole(size), kFace);

    // Top bar with a thin accent rule under it.
    const QRectF topBar = layout.panel(FacePanel::TopBar);
    QLinearGradient bar(topBar.topLeft(), topBar.bottomLeft());
    bar.setColorAt(0, QColor(58, 58, 63));
    bar.setColorAt(1, QColor(40, 40, 43));
    // The bar spans the full width at the top bar's height, whatever the layout panel's own left
    // and right are.
    p.fillRect(QRectF(0, 0, size.width(), topBar.height()), bar);
    p.setPen(QPen(QColor(22, 22, 24), 1));
    p.drawLine(QPointF(0, topBar.bottom() + 0.5), QPointF(size.width(), topBar.bottom() + 0.5));
    p.setPen(QPen(mix(kAccent, kFace, 0.35), 1));
    // The accent line runs under the first quarter of the width, one pixel below the dark
    // separator line.
    p.drawLine(QPointF(0, topBar.bottom() + 1.5),
               QPointF(size.width() * 0.25, topBar.bottom() + 1.5));

    // The overlay column and the graph.
    const QRect graph = layout.panel(FacePanel::Graph);
    // The overlay column runs from x 2 to 2 px before the graph; the graph panel reaches 2 px
    // beyond the graph on each side.
    panel(p, QRectF(2, graph.top(), graph.left() - 4, graph.height()), kPanel, radius);
    panel(p, QRectF(graph.adjusted(-2, 0, 2, 0)), QColor(30, 30, 30), radius);

    // Crossover panel: a header band behind the title, a rule above the whole-EQ buttons.
    const QRect cross = layout.panel(FacePanel::Crossover);
    panel(p, cross, kPanel, radius);
    const QRect title = layout.controlRect(ids::kFilterTitle);
    // The header band covers the crossover panel from just inside its top edge to 2 px below the
    // filter title.
    p.fillRect(QRectF(cross.left() + 1, cross.top() + 1, cross.width() - 2,
                      title.bottom() + 2 - cross.top()),
               QColor(44, 44, 48));
    const QRect eq = layout.controlRect(ids::kBypassEq);
    p.setPen(QPen(kPanelEdge, 1));
    // The rule lies halfway between the bottom of the low-pass slope control and the top of the
    // bypass EQ button.
    const qreal ruleY = eq.top() - (eq.top() - layout.controlRect(ids::kLowPassSlope).bottom()) / 2;
    p.drawLine(QPointF(cross.left() + 6, ruleY + 0.5), QPointF(cross.right() - 6, ruleY + 0.5));

    // Band grid: label column, alternate column shading in the number and field rows.
    const QRect grid = layout.panel(FacePanel::BandGrid);
    panel(p, grid, kPanel, radius);
    const QRect idRow = layout.controlRect(ids::bandLabel(0));
    const QRect gainRow = layout.controlRect(ids::bandGainField(0));
    const QRect bypassRow = layout.controlRect(ids::bandBypassButton(0));
    // Even bands 0, 2, … 30 are shaded, 16 columns in all, each 1 px wider than its label. The
    // shading covers the number row and a block from the gain field down to the bypass buttons.
    for (int b = 0; b < 31; b += 2) {
        const QRect column = layout.controlRect(ids::bandLabel(b));
        const QColor shade(255, 255, 255, 9);
        p.fillRect(QRectF(column.left(), idRow.top(), column.width() + 1, idRow.height()), shade);
        p.fillRect(QRectF(column.left(), gainRow.top() - 1, column.width() + 1,
                          bypassRow.bottom() + 2 - gainRow.top()),
                   shade);
    }
    const QRect labels = layout.controlRect(ids::kBandIdLabel);
    p.setPen(QPen(kPanelEdge, 1));
    // A separator just right of the band id label column, 4 px short of the grid's top and bottom.
    p.drawLine(QPointF(labels.right() + 2.5, grid.top() + 4),
               QPointF(labels.right() + 2.5, grid.bottom() - 4));
    const QRect slider = layout.controlRect(ids::kBandSlider[0]);
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    // A faint line under the band sliders, taking the first band's slider as the row's bottom.
    p.drawLine(QPointF(labels.right() + 4, slider.bottom() + 1.5),
               QPointF(grid.right() - 4, slider.bottom() + 1.5));

    // Master column and the strip area.
    panel(p, layout.panel(FacePanel::Master), kPanel, radius);
    const QRect strips = layout.panel(FacePanel::Strips);
    // The strip panel spans the full width less 2 px on each side, starting 2 px above the strips
    // area.
    panel(p, QRectF(2, strips.top() - 2, size.width() - 4, strips.height()), kStripArea, radius);
    // Undoes the scaling applied for unmatched sizes, leaving the caller's painter as it was.
    p.restore();
}

}  // namespace

void paintPicture(QPainter& p, const PictureInfo& info, QSize size) {
    const QRectF r = whole(size);
    // For most roles, state 1 selects the active or pressed drawing and any other state the
    // resting one; index carries a colour or group choice where a role uses it.
    switch (info.role) {
        case PictureRole::MainBackground:
            mainBackground(p, size, info.index, info.bracket);
            break;
        case PictureRole::ChannelButton:
            if (info.state == 1) {
                key(p, r, QColor(24, 146, 238), QColor(0, 90, 176), QColor(112, 192, 255), 70);
                // A light bar 3 px above the bottom edge marks a selected channel button.
                p.fillRect(QRectF(3, r.height() - 3, r.width() - 6, 2), QColor(160, 220, 255));
            } else {
                key(p, r, QColor(60, 60, 66), QColor(44, 44, 48), QColor(84, 84, 91));
            }
            break;
        case PictureRole::CommandButton:
        case PictureRole::PhaseButton:
            if (info.state == 1) {
                pressedKey(p, r);
            } else {
                neutralKey(p, r);
            }
            break;
        case PictureRole::ConfirmPressed:
            pressedKey(p, r);
            break;
        case PictureRole::RoutingButton:
            if (info.state == 1) {
                key(p, r, QColor(72, 192, 255), QColor(0, 116, 214), QColor(150, 215, 255), 110);
            } else {
                key(p, r, QColor(26, 26, 28), QColor(38, 38, 41), QColor(100, 100, 108), 0);
            }
            break;
        case PictureRole::MixSwitchLocked: {
            key(p, r, QColor(104, 104, 110), QColor(80, 80, 86), QColor(130, 130, 136), 40);
            const qreal dot = std::min(r.width(), r.height()) * 0.16;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 200, 206));
            p.drawEllipse(r.center(), dot, dot);
            break;
        }
        case PictureRole::LinkButton:
            if (info.index >= 0) {
                // A group index wraps every 12 colours; a negative index means no group and draws
                // a neutral key.
                litKey(p, r, kGroupColours[size_t(info.index % 12)]);
            } else {
                neutralKey(p, r);
            }
            break;
        case PictureRole::BridgeButton:
            // State 2 gives a flat dark key with a dim chain, state 1 an accent key with a white
            // chain, and any other state a neutral key.
            if (info.state == 2) {
                key(p, r, QColor(42, 42, 44), QColor(38, 38, 40), QColor(58, 58, 61), 0);
                chain(p, r, QColor(78, 78, 84));
            } else if (info.state == 1) {
                litKey(p, r, kAccent.darker(110));
                chain(p, r, QColor(255, 255, 255));
            } else {
                neutralKey(p, r);
                chain(p, r, QColor(160, 160, 166));
            }
            break;
        case PictureRole::MuteButton:
            if (info.state == 1) {
                litKey(p, r, kMuteRed);
                // The speaker glyph is inset 2 px from the key's edges.
                speaker(p, r.adjusted(2, 2, -2, -2), QColor(255, 255, 255), true);
            } else {
                key(p, r, QColor(56, 56, 61), QColor(44, 44, 48), QColor(86, 86, 93));
                speaker(p, r.adjusted(2, 2, -2, -2), QColor(150, 200, 150), false);
            }
            break;
        case PictureRole::MinimiseButton:
            windowButton(p, size, false, info.state == 1);
            break;
        case PictureRole::CloseButton:
        case PictureRole::DialogCloseButton:
            windowButton(p, size, true, info.state == 1);
            break;
        case PictureRole::OverlayButton:
            if (info.index >= 0) {
                const QColor colour = curveColour(info.index);
                // The key is tinted with the curve's own colour, darkened toward the bottom, with
                // a bright underline in that colour.
                key(p, r, mix(colour, QColor(30, 30, 32), 0.42),
                    mix(colour, QColor(24, 24, 26), 0.6), colour, 40);
                p.fillRect(QRectF(2, r.height() - 2.5, r.width() - 4, 1.5), colour.lighter(115));
            } else {
                key(p, r, QColor(42, 42, 45), QColor(35, 35, 37), QColor(76, 76, 82), 0);
            }
            break;
        case PictureRole::BandBypass: {
            // A dark key with an LED dash: lit amber while the band is bypassed (0 dB).
            key(p, r, QColor(54, 54, 58), QColor(42, 42, 46), QColor(84, 84, 90), 16);
            const QRectF led(r.width() * 0.25, r.height() * 0.32, r.width() * 0.5,
                             r.height() * 0.36);
            // State 1 adds a soft amber glow over the key and a lit amber gradient for the LED;
            // otherwise the LED is a dull brown.
            if (info.state == 1) {
                QRadialGradient glow(led.center(), led.width() * 0.7);
                glow.setColorAt(0, QColor(kAmber.red(), kAmber.green(), kAmber.blue(), 90));
                glow.setColorAt(1, QColor(0, 0, 0, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(glow);
                p.drawRect(r.adjusted(1, 1, -1, -1));
                QLinearGradient g(led.topLeft(), led.bottomLeft());
                g.setColorAt(0, kAmber.lighter(125));
                g.setColorAt(1, kAmber.darker(115));
                p.setBrush(g);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(76, 66, 48));
            }
            // The LED's rounded ends use half its height as radius, forming a pill half the key's
            // width.
            p.drawRoundedRect(led, led.height() / 2, led.height() / 2);
            break;
        }
        case PictureRole::LinkStatus:
            linkStatus(p, size, info.state == 1);
            break;
        case PictureRole::Logo:
            logo(p, size, true);
            break;
        case PictureRole::DialogLogo:
            logo(p, size, true);
            break;
        case PictureRole::BandSliderTrack:
            // The track's ends follow the band thumb frame height for this bracket. A bracket
            // below 1 is treated as bracket 1.
            track(p, size, face::bandThumbFrame(std::max(1, info.bracket)).height(), 6, false);
            break;
        case PictureRole::BandSliderThumb:
            thumbStrip(p, size);
            break;
        case PictureRole::FaderTrack:
            // The same track as the band slider, but with the level tint and no centre tick.
            track(p, size, face::bandThumbFrame(std::max(1, info.bracket)).height(), 6, true);
            break;
        case PictureRole::ComboButton:
            comboButton(p, size);
            break;
        case PictureRole::DialogBackground:
            dialogBackground(p, size, false);
            break;
        case PictureRole::ModelDialogBackground:
            dialogBackground(p, size, true);
            break;
    }
}

}  // namespace vexo::ui
