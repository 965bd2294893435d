// The free placement of the main window's upper face: the top bar (logo, link status, source,
// command and window buttons), the crossover panel beside the graph, the 31-column band grid
// under the graph and the master column beside it. Designed at 96 DPI and fitted to each
// bracket's window so that nothing overlaps and every text fits.
#include <algorithm>

#include "controls/controlids.h"
#include "controls/mainlayout.h"
#include "controls/mainlayouttables.h"
#include "controls/skin.h"
#include "resources/stringtable.h"

namespace vexo::ui {
namespace {

namespace t = layout_tables;

const t::Face& faceOf(int bracket) { return t::kFace[size_t(bracket - 1)]; }

// Controls the program keeps hidden; parked in the top bar between the status and the
// command buttons, where showing one would cover nothing visible.
struct HiddenControl {
    // The control id from controlids; every entry is placed with hidden set.
    int id;
    ControlKind kind;
    // The string-table text the control is created with; 0 leaves it without a fixed text.
    int textId;
};
// The 24 entries fill placeTopBar's tray of two rows of twelve cells, row by row in this order; a
// 25th would start a third row below those two.
constexpr std::array<HiddenControl, 24> kHidden = {{
    {ids::kFilterButton, ControlKind::Button, 173},
    {ids::kDelayCale, ControlKind::Button, 176},
    {ids::kHiddenCommand[0], ControlKind::Button, 161},
    {ids::kHiddenCommand[1], ControlKind::Button, 162},
    {ids::kHiddenCommand[2], ControlKind::Button, 163},
    {ids::kHiddenCommand[3], ControlKind::Button, 164},
    {ids::kHiddenCommand[4], ControlKind::Button, 165},
    {ids::kHiddenCommand[5], ControlKind::Button, 166},
    {ids::kExportMcu, ControlKind::Button, 0},
    {ids::kSaveModeText, ControlKind::Label, 128},
    {ids::kCurrentModeText, ControlKind::Label, 127},
    {ids::kSourceText, ControlKind::Label, 140},
    {ids::kAppVersionText, ControlKind::Label, text::kAppVersion},
    {ids::kBridgeButton[0], ControlKind::Button, 0},
    {ids::kBridgeButton[1], ControlKind::Button, 0},
    {ids::kBridgeButton[2], ControlKind::Button, 0},
    {ids::kBridgeButton[3], ControlKind::Button, 0},
    {ids::kBridgeButton[4], ControlKind::Button, 0},
    {ids::kBridgeButton[5], ControlKind::Button, 0},
    {ids::kBridgeSelector[0], ControlKind::ComboBox, 102},
    {ids::kBridgeSelector[1], ControlKind::ComboBox, 102},
    {ids::kBridgeSelector[2], ControlKind::ComboBox, 102},
    {ids::kBridgeSelector[3], ControlKind::ComboBox, 102},
    {ids::kQuadLinkSelector, ControlKind::ComboBox, 102},
}};

}  // namespace

void MainLayout::placeTopBar() {
    const t::Face& f = faceOf(bracket_);
    // The top bar spans the six/ten-channel width whatever the model, the same width panel(TopBar)
    // gives.
    const int width = face::windowSizeOf(ModelGroup::Six, bracket_).width();
    const int cf = f.captionFont;
    // Text labels are 6 pixels taller than the caption font.
    const int textHeight = cf + 6;
    // Button texts use Scale(12) of the actual DPI rather than a bracket font, so they follow the
    // exact resolution.
    const int buttonFont = Scale(12, key_.dpiX);
    auto centred = [&](int x, QSize size) {
        // Centres a size vertically in the top bar, rounding down. For example, bar 40 and height
        // 25 give y 7.
        return QRect(QPoint(x, (f.topBar - size.height()) / 2), size);
    };
    auto label = [&](int id, int x, int w, int textId) {
        add({id, centred(x, QSize(w, textHeight)), ControlKind::Label, false, true, -1, textId,
             cf});
        // Returns the label's right edge so that calls chain from left to right.
        return x + w;
    };

    add({ids::kLogo, QRect(QPoint(0, 0), face::logoSize(bracket_)), ControlKind::Picture, false,
         true});
    // The cursor x runs right from the logo, and each control advances it by its own width plus
    // one or two gaps.
    int x = face::logoSize(bracket_).width() + 2 * f.gap;
    // The link picture's place is 4 pixels larger each way than the picture itself.
    const QSize linkPicture = face::linkPictureSize(bracket_) + QSize(4, 4);
    add({ids::kLinkPicture, centred(x, linkPicture), ControlKind::Picture, false, true});
    x += linkPicture.width() + f.gap;
    // Label widths are multiples of the caption font height, so cf 12 makes the link text 72 wide
    // and the device version 120.
    x = label(ids::kLinkText, x, 6 * cf, 185) + f.gap;
    x = label(ids::kDeviceVersion, x, 10 * cf, 0) + f.gap;
    x = label(ids::kUpgradeText, x, 6 * cf, 141) + 2 * f.gap;
    x = label(ids::kSourceCaption, x, 4 * cf, 140);
    // The source list is 8 combo-font heights plus 30 wide, and as tall as the bracket's combo
    // face.
    const QSize list(8 * f.comboFont + 30, f.comboHeight);
    add({ids::kSourceList, centred(x, list), ControlKind::ComboBox, false, true, -1, 129,
         f.comboFont});
    x += list.width() + 2 * f.gap;
    x = label(ids::kMixCaption, x, 7 * cf, 177) + f.gap / 2;
    const QSize mixSwitch = face::routingButtonSize(bracket_);
    add({ids::kMixSwitch, centred(x, mixSwitch), ControlKind::Button, false, true});
    // trayLeft is where the hidden-control tray begins, two gaps right of the mix switch.
    const int trayLeft = x + mixSwitch.width() + 2 * f.gap;

    const QSize windowButton = face::windowButtonSize(bracket_);
    // The right side is laid out leftwards from the window edge: one gap, close, 2 pixels,
    // minimise, two gaps, then the command buttons.
    const int closeX = width - f.gap - windowButton.width();
    const int minimiseX = closeX - 2 - windowButton.width();
    add({ids::kClose, centred(closeX, windowButton), ControlKind::Button, false, true});
    add({ids::kMinimise, centred(minimiseX, windowButton), ControlKind::Button, false, true});
    const QSize command = face::commandButtonSize(bracket_);
    int right = minimiseX - 2 * f.gap;
    // The buttons are placed right to left, so kSetup lands nearest minimise and kInputVol
    // furthest left, with one gap between each.
    for (const auto& [id, textId] : {std::pair{ids::kSetup, 220}, std::pair{ids::kFile, 175},
                                     std::pair{ids::kInputVol, 174}}) {
        right -= command.width();
        add({id, centred(right, command), ControlKind::Button, false, true, -1, textId,
             buttonFont});
        right -= f.gap;
    }

    // The tray takes what is left between the mix switch and the leftmost command button, less one
    // gap.
    const int trayRight = right - f.gap;
    // Twelve cells per row by integer division. For example, 600 pixels give cells 50 apart, each
    // drawn 49 wide so that neighbours keep a 1-pixel gap.
    const int cellWidth = (trayRight - trayLeft) / 12;
    // Two rows share the bar height less 4 pixels. For example, bar 40 gives rows 18 high at y 2
    // and y 21.
    const int cellHeight = (f.topBar - 4) / 2;
    for (size_t i = 0; i < kHidden.size(); ++i) {
        const QRect cell(trayLeft + int(i % 12) * cellWidth, 2 + int(i / 12) * (cellHeight + 1),
                         cellWidth - 1, cellHeight);
        // Labels and combo boxes here also carry the button font, since every tray entry takes the
        // same font height.
        add({kHidden[i].id, cell, kHidden[i].kind, true, true, -1, kHidden[i].textId, buttonFont});
    }
}

void MainLayout::placeCrossover() {
    const t::Face& f = faceOf(bracket_);
    const int cf = f.captionFont;
    const int titleHeight = cf + 4;
    // The side inset is one pixel less than the gap, while the top and bottom are inset by a full
    // gap.
    const int side = f.gap - 1;
    const QRect inner = panel(FacePanel::Crossover).adjusted(side, f.gap, -side, -f.gap);
    // Row labels are two caption-font heights plus 4 wide.
    const int labelWidth = 2 * cf + 4;
    const int columnGap = std::max(2, f.gap / 2);
    // Two equal columns share what the label and two column gaps leave. For example, width 300,
    // label 28 and column gap 4 give columns 132 wide.
    const int columnWidth = (inner.width() - labelWidth - 2 * columnGap) / 2;
    const int col1 = inner.left() + labelWidth + columnGap;
    const int col2 = col1 + columnWidth + columnGap;
    auto labelAt = [&](int id, QRect rect, int textId) {
        add({id, rect, ControlKind::Label, false, true, -1, textId, cf});
    };

    int y = inner.top();
    labelAt(ids::kFilterTitle, QRect(inner.left(), y, inner.width(), titleHeight),
            text::kFilterTitle);
    y += titleHeight + f.gap;
    labelAt(ids::kHighpassLabel, QRect(col1, y, columnWidth, titleHeight), text::kHighpass);
    labelAt(ids::kLowpassLabel, QRect(col2, y, columnWidth, titleHeight), text::kLowpass);
    y += titleHeight + f.gap;

    // The whole-EQ buttons in two rows at the panel's foot; the filter rows spread over the
    // space above them.
    const int buttonFont = Scale(12, key_.dpiX);
    const int buttonWidth = (inner.width() - f.gap) / 2;
    const int buttonHeight = f.command.h;
    // The buttons are anchored to the panel's foot: row2 ends on inner.bottom(), and row1 sits one
    // gap above it.
    const int row2 = inner.bottom() + 1 - buttonHeight;
    const int row1 = row2 - f.gap - buttonHeight;
    // The three filter rows share the space between the headings and the buttons. Each pitch is
    // held between comboHeight + gap and 1.8 * comboHeight. For example, comboHeight 20 and gap 4
    // bound it to 24..36, so 150 free pixels (50 each) clamp to 36.
    const int rowPitch =
        std::clamp((row1 - 2 * f.gap - y) / 3, f.comboHeight + f.gap, f.comboHeight * 9 / 5);
    struct Row {
        int label, textId, left, right;
        ControlKind kind;
    };
    for (const Row& row : {Row{ids::kFilterTypeLabel, text::kFilterType, ids::kHighPassType,
                               ids::kLowPassType, ControlKind::ComboBox},
                           Row{ids::kFilterFreqLabel, text::kFilterFreq, ids::kLowCutField,
                               ids::kHighCutField, ControlKind::Field},
                           Row{ids::kFilterSlopeLabel, text::kFilterSlope, ids::kHighPassSlope,
                               ids::kLowPassSlope, ControlKind::ComboBox}}) {
        labelAt(row.label, QRect(inner.left(), y, labelWidth, f.comboHeight), row.textId);
        const bool combo = row.kind == ControlKind::ComboBox;
        // Both combo rows take a text id, the type row text::kButterworth and the slope row
        // text::kSlopeFirst + 7; the frequency fields take none.
        const int textId =
            combo ? (row.left == ids::kHighPassType ? text::kButterworth : text::kSlopeFirst + 7)
                  : 0;
        // Combo boxes use the combo font and the frequency fields the field font, while all rows
        // share the combo height.
        const int font = combo ? f.comboFont : f.fieldFont;
        add({row.left, QRect(col1, y, columnWidth, f.comboHeight), row.kind, false, true, -1,
             textId, font});
        add({row.right, QRect(col2, y, columnWidth, f.comboHeight), row.kind, false, true, -1,
             textId, font});
        y += rowPitch;
    }

    const int right = inner.left() + buttonWidth + f.gap;
    // The first column starts at inner.left() and the second one gap after the first button;
    // kBypassEq and kGeqPeq form the upper row, the two resets the lower.
    for (const auto& [id, x, top, textId] : {std::tuple{ids::kBypassEq, inner.left(), row1, 120},
                                             std::tuple{ids::kGeqPeq, right, row1, 112},
                                             std::tuple{ids::kResetEq, inner.left(), row2, 121},
                                             std::tuple{ids::kResetAll, right, row2, 122}}) {
        add({id, QRect(x, top, buttonWidth, buttonHeight), ControlKind::Button, false, true, -1,
             textId, buttonFont});
    }
}

void MainLayout::placeBandGrid() {
    const t::Face& f = faceOf(bracket_);
    // This matches the grid left used by panel() and bandPitch: a 2-pixel margin on each side of
    // the label column.
    const int gridLeft = 2 + f.labelColumn + 2;
    const int pitch = face::bandPitch(bracket_);
    const QSize slider = face::bandSliderSize(bracket_);
    const QSize bypass = face::bandBypassSize(bracket_);
    const int cf = f.captionFont;

    const int idY = f.gridTop;
    // From gridTop the rows stack id, slider, gain, frequency, Q and bypass, with rowGap between
    // each. This is the sum bandSliderSize subtracts, so the bypass row ends exactly at the grid's
    // bottom.
    const int sliderY = idY + f.idRow + f.rowGap;
    const int gainY = sliderY + slider.height() + f.rowGap;
    const int freqY = gainY + f.fieldRow + f.rowGap;
    const int qY = freqY + f.fieldRow + f.rowGap;
    const int bypassY = qY + f.fieldRow + f.rowGap;

    for (int b = 0; b < 31; ++b) {
        const int x = gridLeft + b * pitch;
        // Labels and fields are one pixel narrower than the pitch so that neighbouring columns
        // keep a 1-pixel gap.
        add({ids::bandLabel(b), QRect(x, idY, pitch - 1, f.idRow), ControlKind::Label, false, true,
             -1, 0, cf});
        // Sliders and bypass buttons are centred in their column, and an odd leftover puts the
        // extra pixel on the right.
        add({ids::kBandSlider[size_t(b)],
             QRect(QPoint(x + (pitch - slider.width()) / 2, sliderY), slider), ControlKind::Slider,
             false, true});
        add({ids::bandGainField(b), QRect(x, gainY, pitch - 1, f.fieldRow), ControlKind::Field,
             false, true, -1, 0, f.fieldFont});
        add({ids::bandFreqField(b), QRect(x, freqY, pitch - 1, f.fieldRow), ControlKind::Field,
             false, true, -1, 0, f.fieldFont});
        add({ids::kBandQField[size_t(b)], QRect(x, qY, pitch - 1, f.fieldRow), ControlKind::Field,
             false, true, -1, 0, f.fieldFont});
        add({ids::bandBypassButton(b),
             QRect(QPoint(x + (pitch - bypass.width()) / 2, bypassY), bypass), ControlKind::Button,
             false, true});
    }

    auto rowLabel = [&](int id, int y, int height, int textId) {
        // Row labels sit in the label column at x 2, left of the first band column.
        add({id, QRect(2, y, f.labelColumn, height), ControlKind::Label, false, true, -1, textId,
             cf});
    };
    rowLabel(ids::kBandIdLabel, idY, f.idRow, text::kBandId);
    rowLabel(ids::kScaleTopLabel, sliderY, f.idRow, text::kScaleTop);
    // The middle scale label is centred on the slider track, and the bottom one ends on its last
    // row.
    rowLabel(ids::kScaleMiddleLabel, sliderY + (slider.height() - f.idRow) / 2, f.idRow,
             text::kScaleMiddle);
    rowLabel(ids::kScaleBottomLabel, sliderY + slider.height() - f.idRow, f.idRow,
             text::kScaleBottom);
    rowLabel(ids::kBandGainLabel, gainY, f.fieldRow, text::kBandGain);
    rowLabel(ids::kBandFreqLabel, freqY, f.fieldRow, text::kBandFreq);
    rowLabel(ids::kBandQLabel, qY, f.fieldRow, text::kBandQ);
    rowLabel(ids::kBandBypassLabel, bypassY, f.bypassRow, text::kBandBypass);
}

void MainLayout::placeMaster() {
    const t::Face& f = faceOf(bracket_);
    const QRect area = panel(FacePanel::Master);
    // The master content is inset by one gap on each side of the panel.
    const int left = area.left() + f.gap;
    const int innerWidth = area.width() - 2 * f.gap;
    const int cf = f.captionFont;

    const QRect title(left, area.top(), innerWidth, f.idRow);
    add({ids::kMasterLabel, title, ControlKind::Label, false, true, -1, text::kVolumeLabel, cf});
    // The fader starts one gap under the title row.
    const QRect fader(QPoint(left, title.bottom() + 1 + f.gap), face::faderSize(bracket_));
    add({ids::kMasterSlider, fader, ControlKind::Slider, false, true});
    const int fieldX = fader.right() + 1 + f.gap;
    // The field runs from one gap right of the fader to the panel's inner right edge.
    const QRect field(fieldX, fader.top(), left + innerWidth - fieldX, f.fieldRow);
    add({ids::kMasterField, field, ControlKind::Field, false, true, -1, 0, f.fieldFont});
    // The mute button sits one gap under the field, at the strip rows' small button size.
    add({ids::kMasterMute,
         QRect(QPoint(fieldX, field.bottom() + 1 + f.gap), face::smallRowSize(bracket_)),
         ControlKind::Button, false, true});
    // The delay unit button spans the inner width two gaps below the fader, at the command button
    // height.
    add({ids::kDelayUnit, QRect(left, fader.bottom() + 1 + 2 * f.gap, innerWidth, f.command.h),
         ControlKind::Button, false, true, -1, 125, Scale(12, key_.dpiX)});
}

}  // namespace vexo::ui
