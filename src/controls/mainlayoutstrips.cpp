// The channel strips of the main window, from the strip tables: channel buttons, the small
// rows, gain sliders, the routing matrix and the overlay column.
#include "controls/controlids.h"
#include "controls/mainlayout.h"
#include "controls/mainlayouttables.h"
#include "controls/skin.h"
#include "resources/stringtable.h"

namespace vexo::ui {
namespace {

namespace t = layout_tables;

// Maps a device model to its row of the routing table. Model 0 gets a separate row when AUX 3/4
// are absent: at bracket 1 that row has a pitch of 20 instead of 16. Any model other than 0, 5 or
// 3 (model 2 included) uses the twelve-channel row.
int routingKind(int deviceModel, bool aux34Absent) {
    switch (deviceModel) {
        case 0:
            return aux34Absent ? t::kRoutingSixAux34Absent : t::kRoutingSix;
        case 5:
            return t::kRoutingModel5;
        // Model 3 stacks sixteen rows in a ten-channel frame. At the ten-channel row pitch its
        // last four rows (the optical and Bluetooth inputs) would fall below the window, so
        // its rows are packed closer to stay inside the strip frames.
        case 3:
            return t::kRoutingModel3;
        default:
            return t::kRoutingTwelve;
    }
}

// The routing input labels: the short set on model 2, the long set on every other model; the
// AUX inputs keep their resource texts.
int routingLabelText(int deviceModel, int bit) {
    static constexpr std::array<int, 16> kLong = {187, 188, 189, 190, 191, 192, 193, 194,
                                                  195, 196, 197, 198, 216, 217, 222, 223};
    static constexpr std::array<int, 16> kShort = {233, 234, 235, 236, 237, 238, 193, 194,
                                                   241, 242, 243, 244, 239, 240, 222, 223};
    return deviceModel == 2 ? kShort[size_t(bit)] : kLong[size_t(bit)];
}

}  // namespace

// Places twelve channel strips from the bracket tables, so `bracket_` must be 1..5. Each strip
// gets a channel button, five small rows stacked by rowTop and a gain slider. `rowSet` selects the
// twelve-channel row tops or the shared six/ten ones. Columns step by `g.pitch`. For example, with
// `kSmallRowC0[1][0]` = 72, channel 3's small rows start at x = 72 + 3 * g.pitch.
void MainLayout::placeStrips() {
    const size_t b = size_t(bracket_ - 1);
    const StripGeometry g = strips();
    const int dpi = key_.dpiX;
    const size_t grp = size_t(static_cast<int>(group_));
    const size_t rowSet = group_ == ModelGroup::Twelve ? 1 : 0;

    const int fixedHeight = t::kChannelButtonFixedHeight[b];
    // A fixed height of 0 means the DPI-scaled 24 is used instead. Only brackets 2 and 4 carry
    // fixed heights, 28 and 40.
    const int buttonHeight = fixedHeight != 0 ? fixedHeight : Scale(24, dpi);
    const int smallWidth = t::kSmallRowWidth[b];
    const int smallHeight = Scale(16, dpi);
    const int c0 = t::kSmallRowC0[grp][b];
    // The ten-channel group at bracket 5 is the one exception to the table. Its attenuation row
    // starts at 981 instead of the table's 971.
    auto rowTop = [&](int row) {
        if (row == t::kAttenRow && bracket_ == 5 && group_ == ModelGroup::Ten) {
            return t::kTenAttenRowTopBracket5;
        }
        return t::kSmallRowTop[size_t(row)][rowSet][b];
    };
    const QSize fader = face::faderSize(bracket_);
    const int s0 = t::kGainSliderS0[grp][b];
    const int sliderY = t::kGainSliderY[rowSet][b];

    for (int i = 0; i < 12; ++i) {
        const size_t c = size_t(i);
        add({ids::kChannelButton[c],
             QRect(g.x0 + i * g.pitch, t::kChannelButtonY[b], g.width, buttonHeight),
             ControlKind::Button, false, false, i, ids::kChannelLabelString[c], Scale(16, dpi)});
        const int x = c0 + i * g.pitch;
        // Captures `x` and `i` by reference, so each call places the control in the current
        // channel's column.
        auto small = [&](int id, int row, ControlKind kind, int textId, int font) {
            add({id, QRect(x, rowTop(row), smallWidth, smallHeight), kind, false, false, i, textId,
                 font});
        };
        const int fieldFont = t::kFace[b].stripFieldFont;
        small(ids::kAttenField[c], t::kAttenRow, ControlKind::Field, 0, fieldFont);
        small(ids::kMuteButton[c], t::kMuteRow, ControlKind::Button, 0, 0);
        small(ids::kPhaseButton[c], t::kPhaseRow, ControlKind::Button, 124, Scale(12, dpi));
        small(ids::kLinkButton[c], t::kLinkRow, ControlKind::Button, 172, Scale(12, dpi));
        small(ids::kDelayField[c], t::kDelayRow, ControlKind::Field, 0, fieldFont);
        // The slider's size comes from face::faderSize and not from the strip width. Only its
        // top-left corner follows the strip pitch.
        add({ids::kGainSlider[c], QRect(QPoint(s0 + i * g.pitch, sliderY), fader),
             ControlKind::Slider, false, false, i});
    }
}

// Lays out a 12 x 16 grid of routing buttons, each with a label to its right. Channel `c` is the
// column and `rows[bit]` is the row. For example, the twelve-channel table at bracket 1 is {8,
// 469, 14}, so row 3 of channel 0 sits at (8, 469 + 3 * 14 = 511).
void MainLayout::placeRouting() {
    const size_t b = size_t(bracket_ - 1);
    const StripGeometry g = strips();
    const int dpi = key_.dpiX;
    const t::Routing r = t::kRouting[size_t(routingKind(key_.deviceModel, key_.aux34Absent))][b];
    const std::array<int, 16> rows = routingRows(key_.deviceModel, key_.aux34Absent);
    const int button = Scale(12, dpi);
    const int labelWidth = Scale(42, dpi);
    const int labelHeight = Scale(16, dpi);
    for (int c = 0; c < 12; ++c) {
        for (int bit = 0; bit < 16; ++bit) {
            const int row = rows[size_t(bit)];
            if (row < 0) continue;  // not placed: keeps its previous position
            const QRect rect(r.r0 + c * g.pitch, r.y0 + row * r.pitch, button, button);
            add({ids::kRoutingButton[size_t(c)][size_t(bit)], rect, ControlKind::Button, false,
                 false, c});
            // The label starts one pixel right of the button and is centred on it vertically. If
            // Scale gives 16 and 12, the label's top is (16 - 12) / 2 = 2 pixels above the
            // button's top.
            add({ids::routingLabel(c, bit),
                 QRect(rect.right() + 1, rect.top() - (labelHeight - button) / 2, labelWidth,
                       labelHeight),
                 ControlKind::Label, false, false, c, routingLabelText(key_.deviceModel, bit),
                 Scale(11, dpi)});
        }
    }
}

// Stacks the twelve overlay buttons in one column at a fixed x, one group pitch apart. The font
// size comes from the bracket table, not from Scale. For example, with `kOverlayPitch[2]` at
// bracket 2 (pitch 21), button 11 sits at y = 60 + 11 * 21 = 291.
void MainLayout::placeOverlays() {
    const size_t b = size_t(bracket_ - 1);
    static constexpr t::ByBracket<int> kFont = {10, 12, 16, 16, 18};
    const int pitch = t::kOverlayPitch[size_t(static_cast<int>(group_))][b];
    const QSize size = face::overlaySize(bracket_);
    for (int i = 0; i < 12; ++i) {
        add({ids::kOverlayButton[size_t(i)],
             QRect(QPoint(t::kOverlayX[b], t::kOverlayY[b] + i * pitch), size), ControlKind::Button,
             false, false, i, ids::kChannelLabelString[size_t(i)], kFont[b]});
    }
}

}  // namespace vexo::ui
