/*
 * Computes main-window geometry from layout_tables by model group and DPI bracket. Free functions
 * give strip geometry, backgrounds, window sizes, routing rows and strip frames, and the face
 * namespace derives picture sizes from the same tables. MainLayout runs its place steps, which
 * append through add(), then sorts the placements by id so that placement() can binary-search
 * them. panel() gives the face areas that those steps fit controls into.
 */
#include "controls/mainlayout.h"

#include <QPainter>
#include <algorithm>

#include "controls/controlids.h"
#include "controls/mainlayouttables.h"
#include "controls/skin.h"

namespace vexo::ui {
namespace {

namespace t = layout_tables;

// The enumerator order Six, Ten, Twelve must match the row order of kStrips.
constexpr int groupIndex(ModelGroup g) { return static_cast<int>(g); }

// Index of a bracket in the tables; a bracket outside 1..5 counts as the nearest one.
size_t bi(int bracket) { return size_t(std::clamp(bracket, 1, 5) - 1); }

// Every face lookup here goes through bi, so bracket 0 reads the bracket-1 row and bracket 7 reads
// the bracket-5 row.
const t::Face& faceOf(int bracket) { return t::kFace[bi(bracket)]; }

}  // namespace

ModelGroup modelGroup(int deviceModel) {
    if (deviceModel == 0) return ModelGroup::Six;
    if (deviceModel == 3 || deviceModel == 5) return ModelGroup::Ten;
    return ModelGroup::Twelve;
}

int stripCount(ModelGroup group) {
    switch (group) {
        case ModelGroup::Six:
            return 6;
        case ModelGroup::Ten:
            return 10;
        case ModelGroup::Twelve:
            return 12;
    }
    // Reached only for a value outside the three enumerators, which falls back to the largest
    // group.
    return 12;
}

StripGeometry stripGeometry(ModelGroup group, int bracket) {
    // kStrips is indexed by group, then by bracket - 1.
    const t::Strip& s = t::kStrips[size_t(groupIndex(group))][bi(bracket)];
    return {s.x0, s.pitch, s.width, s.frameTop, s.frameBottom};
}

int backgroundPicture(int deviceModel, int bracket) {
    const size_t b = bi(bracket);
    // Model 5 shares the six-channel background list with model 0, although modelGroup puts it
    // with model 3 among the ten-channel strips.
    if (deviceModel == 0 || deviceModel == 5) return t::kBackgroundSixTen[b];
    if (deviceModel == 3) return t::kBackgroundModel3[b];
    return t::kBackgroundOther[b];
}

QSize windowSize(int deviceModel, int bracket) {
    // windowSizeOf tells only Twelve apart from the rest, so models 0, 3 and 5 all take the
    // kWindowSixTen size of the bracket.
    return face::windowSizeOf(modelGroup(deviceModel), bracket);
}

std::array<int, 16> routingRows(int deviceModel, bool aux34Absent) {
    std::array<int, 16> rows;
    // -1 marks a bit with no row, and callers must skip it.
    rows.fill(-1);
    if (deviceModel == 0 || deviceModel == 5) {
        // Here bits 0..3 take rows 0..3 and bits 6 and 7 take rows 4 and 5, while bits 4, 5, 12
        // and 13 are never placed.
        for (int bit = 0; bit < 4; ++bit) rows[size_t(bit)] = bit;
        rows[6] = 4;
        rows[7] = 5;
        // With aux34Absent, bits 14 and 15 stay -1 and bits 8..11 take rows 6..9. Otherwise bits
        // 14 and 15 take rows 6 and 7, and bits 8..11 take rows 8..11.
        const int firstOptical = aux34Absent ? 6 : 8;
        if (!aux34Absent) {
            rows[14] = 6;
            rows[15] = 7;
        }
        for (int bit = 8; bit < 12; ++bit) rows[size_t(bit)] = firstOptical + (bit - 8);
    } else {
        // The bit order 0..5, 12, 13, 6, 7, 14, 15, 8..11 is the same one columnOfBit in
        // editgain.h uses for matrix columns.
        for (int bit = 0; bit < 6; ++bit) rows[size_t(bit)] = bit;
        rows[12] = 6;
        rows[13] = 7;
        rows[6] = 8;
        rows[7] = 9;
        rows[14] = 10;
        rows[15] = 11;
        for (int bit = 8; bit < 12; ++bit) rows[size_t(bit)] = 12 + (bit - 8);
    }
    return rows;
}

std::vector<StripFrame> DrawStripFrames(int deviceModel, int dpiX, int currentChannel) {
    const ModelGroup group = modelGroup(deviceModel);
    // The bracket is derived from dpiX, so the frames use the same strip table row as the
    // controls.
    const StripGeometry g = stripGeometry(group, dpiBracket(dpiX));
    std::vector<StripFrame> frames;
    for (int i = 0; i < stripCount(group); ++i) {
        // Example: x0 10, pitch 80 and width 76 put strip 2 at left 170 and right 245, both pixels
        // inside the frame.
        const int left = g.x0 + i * g.pitch;
        const int right = left + g.width - 1;
        frames.push_back(
            {QRect(QPoint(left, g.frameTop), QPoint(right, g.frameBottom)), i == currentChannel});
    }
    return frames;
}

void paintStripFrames(QPainter& painter, const std::vector<StripFrame>& frames) {
    painter.save();
    // With antialiasing off and a cosmetic pen of width 0, the lines stay one pixel wide at any
    // scale.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The four lines join the inclusive corners of the rect, so the outline covers exactly the
    // frame's outer pixels.
    auto outline = [&painter](const QRect& r) {
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    };
    // All frames grey first, so a stale highlight is always covered, then the current one.
    painter.setPen(QPen(QColor(colours::framePen), 0));
    for (const StripFrame& f : frames) outline(f.rect);
    painter.setPen(QPen(QColor(colours::frameHighlightPen), 0));
    for (const StripFrame& f : frames) {
        if (f.highlighted) outline(f.rect);
    }
    // Restoring hands the caller back its own pen, brush and render hints.
    painter.restore();
}

namespace face {

QSize faderSize(int bracket) {
    const t::Size s = faceOf(bracket).fader;
    return {s.w, s.h};
}

QSize bandSliderSize(int bracket) {
    const t::Face& f = faceOf(bracket);
    // The grid ends one gap above the channel buttons. The slider track takes what remains after
    // the id row, three field rows, the bypass row and five row gaps. For example, buttons at 500,
    // gap 4, gridTop 200 and fixed rows of 150 leave a track 146 high.
    const int gridBottom = t::kChannelButtonY[bi(bracket)] - f.gap;
    const int fixedRows = f.idRow + 3 * f.fieldRow + f.bypassRow + 5 * f.rowGap;
    return {f.trackWidth, gridBottom - f.gridTop - fixedRows};
}

QSize bandThumbFrame(int bracket) {
    const t::Face& f = faceOf(bracket);
    return {f.trackWidth, f.thumbHeight};
}

int bandPitch(int bracket) {
    const t::Face& f = faceOf(bracket);
    const int width = t::kWindowSixTen[bi(bracket)].w;
    const int gridLeft = 2 + f.labelColumn + 2;
    // The 31 columns share the six/ten-channel width that remains after the 2-pixel margin, the
    // master column, one gap and the label column, and the remainder is dropped. For example, 1000
    // - 2 - 100 - 4 - 60 = 834 gives a pitch of 26.
    return (width - 2 - f.masterWidth - f.gap - gridLeft) / 31;
}

// Bypass buttons leave 6 pixels of the pitch free, so pitch 26 gives buttons 20 wide.
QSize bandBypassSize(int bracket) { return {bandPitch(bracket) - 6, faceOf(bracket).bypassRow}; }

QSize overlaySize(int bracket) {
    const t::Size s = faceOf(bracket).overlay;
    return {s.w, s.h};
}

QSize smallRowSize(int bracket) {
    // The window sizes these rows by Scale(16) of the actual resolution; the pictures take the
    // bracket's usual resolution (96, 120, 144, 168, 192 DPI).
    return {t::kSmallRowWidth[bi(bracket)], 16 + 4 * int(bi(bracket))};
}

QSize routingButtonSize(int bracket) {
    // Bracket 1 gives 12 x 12, and each bracket adds 3, up to 24 x 24 at bracket 5.
    const int side = 12 + 3 * int(bi(bracket));
    return {side, side};
}

QSize windowButtonSize(int bracket) {
    const t::Size s = faceOf(bracket).windowButton;
    return {s.w, s.h};
}

QSize logoSize(int bracket) {
    const t::Size s = faceOf(bracket).logo;
    return {s.w, s.h};
}

QSize linkPictureSize(int bracket) {
    const t::Size s = faceOf(bracket).linkPicture;
    return {s.w, s.h};
}

QSize commandButtonSize(int bracket) {
    const t::Size s = faceOf(bracket).command;
    return {s.w, s.h};
}

QSize channelButtonSize(ModelGroup group, int bracket) {
    const int fixed = t::kChannelButtonFixedHeight[bi(bracket)];
    // A zero entry means no fixed height, and the height grows by 6 per bracket step instead, e.g.
    // 36 at bracket 3.
    const int height = fixed != 0 ? fixed : 24 + 6 * int(bi(bracket));
    // The button is as wide as a strip, so it spans its channel's strip.
    return {stripGeometry(group, bracket).width, height};
}

QSize windowSizeOf(ModelGroup backgroundGroup, int bracket) {
    const t::Size s = backgroundGroup == ModelGroup::Twelve ? t::kWindowTwelve[bi(bracket)]
                                                            : t::kWindowSixTen[bi(bracket)];
    return {s.w, s.h};
}

}  // namespace face

MainLayout::MainLayout(LayoutKey key)
    : key_(key), bracket_(dpiBracket(key.dpiX)), group_(modelGroup(key.deviceModel)) {
    // Each place step only appends. The panel() rectangles read just the tables and key_, so this
    // order does not change any rectangle.
    placeTopBar();
    placeOverlays();
    placeCrossover();
    placeBandGrid();
    placeMaster();
    placeStrips();
    placeRouting();
    placements_.push_back({ids::kGraph, panel(FacePanel::Graph), ControlKind::Graph, false, true});
    // Sorting by id is what the lower_bound in placement() needs. If ids repeat, the sort is
    // unstable and which duplicate is found is not defined.
    std::sort(placements_.begin(), placements_.end(),
              [](const ControlPlacement& a, const ControlPlacement& b) { return a.id < b.id; });
}

int MainLayout::backgroundPicture() const {
    return ui::backgroundPicture(key_.deviceModel, bracket_);
}

QSize MainLayout::windowSize() const { return ui::windowSize(key_.deviceModel, bracket_); }

StripGeometry MainLayout::strips() const { return stripGeometry(group_, bracket_); }

const ControlPlacement* MainLayout::placement(int id) const {
    const auto it = std::lower_bound(placements_.begin(), placements_.end(), id,
                                     [](const ControlPlacement& p, int key) { return p.id < key; });
    // Returns nullptr when the id is past every placement or the nearest id differs.
    return it != placements_.end() && it->id == id ? &*it : nullptr;
}

QRect MainLayout::controlRect(int id) const {
    const ControlPlacement* p = placement(id);
    // A null QRect tells the caller the id is not placed.
    return p != nullptr ? p->rect : QRect();
}

int MainLayout::captionFontHeight() const { return faceOf(bracket_).captionFont; }
int MainLayout::fieldFontHeight() const { return faceOf(bracket_).fieldFont; }
int MainLayout::stripFieldFontHeight() const { return faceOf(bracket_).stripFieldFont; }
int MainLayout::comboFontHeight() const { return faceOf(bracket_).comboFont; }
int MainLayout::comboHeight() const { return faceOf(bracket_).comboHeight; }

QRect MainLayout::panel(FacePanel which) const {
    const t::Face& f = faceOf(bracket_);
    const QSize window = windowSize();
    // Every panel except Strips uses the six/ten-channel width even in a twelve-channel window;
    // Strips spans the actual window.
    const int width = face::windowSizeOf(ModelGroup::Six, bracket_).width();
    const int upperBottom = t::kChannelButtonY[bi(bracket_)] - f.gap;
    const int gridLeft = 2 + f.labelColumn + 2;
    // The master panel starts one gap after the 31 band columns.
    const int masterLeft = gridLeft + 31 * face::bandPitch(bracket_) + f.gap;
    switch (which) {
        case FacePanel::TopBar:
            return QRect(0, 0, width, f.topBar);
        case FacePanel::Graph:
            // Graph and Crossover start 2 pixels under the top bar and end one gap above the band
            // grid.
            return QRect(f.graphLeft, f.topBar + 2, f.graphWidth, f.gridTop - f.gap - f.topBar - 2);
        case FacePanel::Crossover: {
            const int left = f.graphLeft + f.graphWidth + f.gap;
            return QRect(left, f.topBar + 2, width - 2 - left, f.gridTop - f.gap - f.topBar - 2);
        }
        case FacePanel::BandGrid:
            return QRect(2, f.gridTop, masterLeft - f.gap - 2, upperBottom - f.gridTop);
        case FacePanel::Master:
            return QRect(masterLeft, f.gridTop, width - 2 - masterLeft, upperBottom - f.gridTop);
        case FacePanel::Strips: {
            const int top = t::kChannelButtonY[bi(bracket_)];
            return QRect(0, top, window.width(), window.height() - top);
        }
    }
    // Reached only for a value outside FacePanel, which gives an empty rectangle.
    return {};
}

void MainLayout::add(ControlPlacement p) { placements_.push_back(p); }

}  // namespace vexo::ui
