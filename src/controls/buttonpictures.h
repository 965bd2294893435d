#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>

#include "model/parametermodel.h"

class QFont;
class QPainter;

namespace vexo::ui {

// How the main window draws each owner-drawn button: the picture by the button's group, its
// state and the DPI bracket, and the caption with its colour and font height. Pure functions
// of the model and the resolution; the window reads them when a button is drawn.

struct ButtonLook {
    int picture = 0;      // picture number, stretched over the whole button
    int captionId = 0;    // string-table id of the caption, 0 = no caption
    QRgb textColour = 0;  // caption colour
    int fontHeight = 0;   // caption's skin font height in pixels
};

// Routing button of `channel` for routing `bit` (0..15): lit while the bit is set.
ButtonLook routingButtonLook(const ParameterModel& m, int channel, int bit, int bracket);
// The high-level mix switch: locked while the source is High Level (1), else on or off.
ButtonLook mixSwitchLook(const ParameterModel& m, int bracket);
// Command buttons 1234, 1235, 1236, 1244, 1262, 1408..1411 and 1466: captions by the rule
// of each button (1235 GEQ/PEQ by peqMode, 1262 ms/cm by delayInCm); 0 caption for another id.
ButtonLook commandButtonLook(const ParameterModel& m, int controlId, bool pressed, int dpiX);
// Phase button of `channel`: one picture, caption "  0°" or " 180°" by phaseInvertMask.
ButtonLook phaseButtonLook(const ParameterModel& m, int channel, int dpiX);
// Link button of `channel`: the picture of the first link group (0..11) holding it, white
// caption; in no group the neutral picture with a dim caption.
ButtonLook linkButtonLook(const ParameterModel& m, int channel, int dpiX);
// The first link group holding `channel`, or -1.
int firstLinkGroup(const ParameterModel& m, int channel);
// Bridge button of pair 0..5: disabled, on (bridgeMode 1) or off.
ButtonLook bridgeButtonLook(const ParameterModel& m, int pair, bool disabled, int bracket);
// Mute button of `channel` 0..11, or kMasterMuteChannel for the master mute (bit 0x40).
inline constexpr int kMasterMuteChannel = -1;
ButtonLook muteButtonLook(const ParameterModel& m, int channel, int bracket);
ButtonLook minimiseButtonLook(bool pressed, int bracket);
ButtonLook closeButtonLook(bool pressed, int bracket);
// Hidden command buttons 1269..1274 (captions 161..166).
ButtonLook hiddenCommandButtonLook(int controlId, bool pressed, int dpiX);
// Channel button of `channel`: the selected picture for the current channel, its bridged
// partner (bridgeMode != 0) and the members of a link group that holds the current channel.
// The pictures depend on the model group; the twelve-channel pictures come in four sizes
// chosen by DPI ranges (up to 109, 110-131, 132-167, 168 and above). Caption: the default
// label; a channel name replaces it (channelButtonCaption).
ButtonLook channelButtonLook(const ParameterModel& m, int channel, int dpiX);
bool channelButtonSelected(const ParameterModel& m, int channel);
// Overlay button of `channel`: the channel's own picture and a bright caption while its bit
// of the graph's overlayMask is set, else the neutral picture and a dim caption.
ButtonLook overlayButtonLook(uint32_t overlayMask, int channel, int bracket);
// Band bypass button of `band` on the current channel: on while its gain code is 150.
ButtonLook bandBypassLook(const ParameterModel& m, int band, int bracket);

// The link picture (control 1266) and the logo (control 1787), shown at their own size.
int linkPicture(bool connected, int bracket);
int logoPicture(int bracket);

// A channel button's caption: the channel's name, or its default label ("CH1".."CH12") when
// the name is empty.
QString channelButtonCaption(const QString& name, int channel);
// Captions at least as wide as the button are drawn from its left edge, others centred.
Qt::Alignment captionAlignment(const QString& caption, const QFont& font, int buttonWidth);

// Draws a button the way the window does: the picture stretched over `rect`, then the caption
// (when the look has a font height) on one line, vertically centred, in the look's colour.
void drawButton(QPainter& painter, const QRect& rect, const ButtonLook& look,
                const QString& caption);

}  // namespace vexo::ui
