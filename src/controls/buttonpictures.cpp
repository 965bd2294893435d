/*
 * Maps the parameter model and DPI to a ButtonLook (picture, caption, text colour, font height)
 * for each kind of skin button, and drawButton paints any such look. Most looks pick one of five
 * pictures of a set by DPI bracket through pick(); the command buttons and the twelve-channel
 * channel buttons choose pictures by other rules. Every channel, band and pair argument is
 * range-checked before it indexes the model or shifts a mask, so out-of-range input gives the off,
 * unselected or empty look.
 */
#include "controls/buttonpictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>

#include "controls/controlids.h"
#include "controls/pictures.h"
#include "controls/picturesets.h"
#include "controls/skin.h"
#include "resources/str.h"

namespace vexo::ui {
namespace {

using namespace picture_sets;

// Brackets are clamped to 1..5 and mapped to indexes 0..4, so bracket 0 uses the first picture and
// bracket 7 the fifth.
int pick(const Set& set, int bracket) { return set[size_t(std::clamp(bracket, 1, 5) - 1)]; }

// The twelve-channel layouts' channel buttons come in four sizes by DPI range.
int twelveChannelButton(int dpiX, bool selected) {
    // Chooses by raw dpiX thresholds rather than by bracket, e.g. 120 dpi falls in the second
    // range.
    if (dpiX <= 109) return selected ? 261 : 263;
    if (dpiX <= 131) return selected ? 503 : 507;
    if (dpiX <= 167) return selected ? 504 : 508;
    return selected ? 513 : 515;
}

bool validChannel(int channel) { return channel >= 0 && channel < kChannels; }

}  // namespace

ButtonLook routingButtonLook(const ParameterModel& m, int channel, int bit, int bracket) {
    const bool on = validChannel(channel) && bit >= 0 && bit < 16 &&
                    ((m.routingMask[size_t(channel)] >> bit) & 1u) != 0;
    return {pick(on ? kRoutingOn : kRoutingOff, bracket)};
}

ButtonLook mixSwitchLook(const ParameterModel& m, int bracket) {
    // Input source 1 shows the locked picture whatever highLevelMixOn holds.
    if (m.inputSource == 1) return {pick(kMixLocked, bracket)};
    return {pick(m.highLevelMixOn ? kRoutingOn : kRoutingOff, bracket)};
}

ButtonLook commandButtonLook(const ParameterModel& m, int controlId, bool pressed, int dpiX) {
    int caption = 0;
    switch (controlId) {
        case ids::kBypassEq:
            caption = 120;
            break;
        case ids::kGeqPeq:
            caption = m.peqMode ? 113 : 112;
            break;
        case ids::kResetAll:
            caption = 122;
            break;
        case ids::kResetEq:
            caption = 121;
            break;
        case ids::kDelayUnit:
            caption = m.delayInCm ? 126 : 125;
            break;
        case ids::kFilterButton:
            caption = 173;
            break;
        case ids::kInputVol:
            caption = 174;
            break;
        case ids::kFile:
            caption = 175;
            break;
        case ids::kDelayCale:
            caption = 176;
            break;
        case ids::kSetup:
            caption = 220;
            break;
        // An unknown control keeps caption 0 with the normal command picture.
        default:
            break;
    }
    // Command buttons have one picture per state, not a set by bracket; only the font height
    // follows dpiX.
    return {pressed ? kCommandPressed : kCommandNormal, caption, colours::dim, Scale(12, dpiX)};
}

ButtonLook phaseButtonLook(const ParameterModel& m, int channel, int dpiX) {
    const bool inverted = validChannel(channel) && ((m.phaseInvertMask >> channel) & 1) != 0;
    return {pick(kPhase, dpiBracket(dpiX)), inverted ? 124 : 123, colours::dim, Scale(12, dpiX)};
}

int firstLinkGroup(const ParameterModel& m, int channel) {
    if (!validChannel(channel)) return -1;
    for (int g = 0; g < kLinkGroups; ++g) {
        // The lowest-numbered group holding the channel wins when it is in several.
        if ((m.linkGroupMask[size_t(g)] >> channel) & 1) return g;
    }
    return -1;
}

ButtonLook linkButtonLook(const ParameterModel& m, int channel, int dpiX) {
    const int bracket = dpiBracket(dpiX);
    const int group = firstLinkGroup(m, channel);
    if (group < 0) return {pick(kLinkNone, bracket), 172, colours::dim, Scale(12, dpiX)};
    return {pick(kLinkGroup[size_t(group)], bracket), 172, colours::white, Scale(12, dpiX)};
}

ButtonLook bridgeButtonLook(const ParameterModel& m, int pair, bool disabled, int bracket) {
    if (disabled) return {pick(kBridgeDisabled, bracket)};
    // Only mode 1 counts as on here, while channelButtonSelected treats any non-zero mode as
    // bridged.
    const bool on = pair >= 0 && pair < kBridgePairs && m.bridgeMode[size_t(pair)] == 1;
    return {pick(on ? kBridgeOn : kBridgeOff, bracket)};
}

ButtonLook muteButtonLook(const ParameterModel& m, int channel, int bracket) {
    const int32_t bit = channel == kMasterMuteChannel ? kMasterMuteBit
                        : validChannel(channel)       ? muteBit(channel)
                                                      : 0;
    return {pick((m.muteMask & bit) != 0 ? kMuted : kSounding, bracket)};
}

ButtonLook minimiseButtonLook(bool pressed, int bracket) {
    return {pick(pressed ? kMinimisePressed : kMinimiseNormal, bracket)};
}

ButtonLook closeButtonLook(bool pressed, int bracket) {
    return {pick(pressed ? kClosePressed : kCloseNormal, bracket)};
}

ButtonLook hiddenCommandButtonLook(int controlId, bool pressed, int dpiX) {
    const auto& hidden = ids::kHiddenCommand;
    const auto it = std::find(hidden.begin(), hidden.end(), controlId);
    // The caption follows the control's position in kHiddenCommand, e.g. the third entry gets 163.
    const int caption = it != hidden.end() ? 161 + int(it - hidden.begin()) : 0;
    return {pressed ? kCommandPressed : kCommandNormal, caption, colours::dim, Scale(16, dpiX)};
}

bool channelButtonSelected(const ParameterModel& m, int channel) {
    const int current = m.currentChannel;
    if (!validChannel(channel) || !validChannel(current)) return false;
    if (channel == current) return true;
    // Its bridge partner, while the pair is bridged in either mode.
    if (bridgePartner(channel) == current && m.bridgeMode[size_t(bridgePairOf(channel))] != 0) {
        return true;
    }
    // A member of a link group that also holds the current channel.
    const int32_t both = (1 << channel) | (1 << current);
    for (int32_t mask : m.linkGroupMask) {
        if ((mask & both) == both) return true;
    }
    return false;
}

ButtonLook channelButtonLook(const ParameterModel& m, int channel, int dpiX) {
    const int bracket = dpiBracket(dpiX);
    const bool selected = channelButtonSelected(m, channel);
    int picture = 0;
    switch (m.deviceModel.load()) {
        case 0:
            picture = pick(selected ? kSixSelected : kSixNormal, bracket);
            break;
        case 3:
        case 5:
            picture = pick(selected ? kTenSelected : kTenNormal, bracket);
            break;
        default:
            // Every model other than 0, 3 and 5 uses the twelve-channel pictures.
            picture = twelveChannelButton(dpiX, selected);
            break;
    }
    const int caption = validChannel(channel) ? ids::kChannelLabelString[size_t(channel)] : 0;
    return {picture, caption, colours::bright, Scale(16, dpiX)};
}

ButtonLook overlayButtonLook(uint32_t overlayMask, int channel, int bracket) {
    static constexpr Set kFont = {10, 12, 16, 16, 18};
    const int font = pick(kFont, bracket);
    const int caption = validChannel(channel) ? ids::kChannelLabelString[size_t(channel)] : 0;
    // The overlay mask bit picks a per-channel picture and bright text; otherwise one shared
    // picture with dim text.
    if (validChannel(channel) && ((overlayMask >> channel) & 1u) != 0) {
        return {pick(kOverlayOn[size_t(channel)], bracket), caption, colours::bright, font};
    }
    return {pick(kOverlayOff, bracket), caption, colours::dim, font};
}

ButtonLook bandBypassLook(const ParameterModel& m, int band, int bracket) {
    const int c = m.currentChannel;
    const bool on = validChannel(c) && band >= 0 && band < kBands &&
                    m.bandGain[size_t(c)][size_t(band)] == kGainCodeFlat;
    return {pick(on ? kBypassOn : kBypassOff, bracket)};
}

int linkPicture(bool connected, int bracket) {
    return pick(connected ? kLinkConnected : kLinkDisconnected, bracket);
}

int logoPicture(int bracket) { return pick(kLogo, bracket); }

QString channelButtonCaption(const QString& name, int channel) {
    // A name set for the channel replaces the default label.
    if (!name.isEmpty()) return name;
    return validChannel(channel) ? str(ids::kChannelLabelString[size_t(channel)]) : QString();
}

Qt::Alignment captionAlignment(const QString& caption, const QFont& font, int buttonWidth) {
    const int width = QFontMetrics(font).horizontalAdvance(caption);
    // Text as wide as the button or wider is left-aligned, so its start stays visible inside the
    // clip rather than being cut on both sides.
    return Qt::AlignVCenter | (width >= buttonWidth ? Qt::AlignLeft : Qt::AlignHCenter);
}

void drawButton(QPainter& painter, const QRect& rect, const ButtonLook& look,
                const QString& caption) {
    // The picture is scaled to the button's rectangle, so one look works at any button size.
    painter.drawPixmap(rect, pictureAt(look.picture, rect.size()));
    // Looks with no font height are picture-only, like the routing and mute buttons.
    if (look.fontHeight <= 0 || caption.isEmpty()) return;
    const QFont font = skinFont(look.fontHeight);
    // Saving and restoring keeps the caller's font, pen and clip unchanged after the call.
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(look.textColour));
    painter.setClipRect(rect);
    painter.drawText(rect, int(captionAlignment(caption, font, rect.width())) | Qt::TextSingleLine,
                     caption);
    painter.restore();
}

}  // namespace vexo::ui
