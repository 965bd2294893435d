/*
 * Edits either one matrix cell (inputVolume of a channel and input column) or, when isCell() does
 * not hold, the channel's attenuation (channelAtten). Both kinds share one step rule. A cell is
 * written for its own channel only, while attenuation goes to every linked channel through
 * setChannelAtten. Enter and losing the focus do not parse the text here; they emit applyText so
 * the owner calls applyTypedText.
 */
#include "controls/editgain.h"

#include <QFocusEvent>

namespace vexo::ui {

int columnOfBit(int inputBit) {
    switch (inputBit) {
        case 0x0001:
            return 0;
        case 0x0002:
            return 1;
        case 0x0004:
            return 2;
        case 0x0008:
            return 3;
        case 0x0010:
            return 4;
        case 0x0020:
            return 5;
        case 0x1000:
            return 6;
        case 0x2000:
            return 7;
        case 0x0040:
            return 8;
        case 0x0080:
            return 9;
        case 0x4000:
            return 10;
        case 0x8000:
            return 11;
        case 0x0100:
            return 12;
        case 0x0200:
            return 13;
        case 0x0400:
            return 14;
        case 0x0800:
            return 15;
        // Any mask not listed, including 0 or a combination of several bits, lands in column 0,
        // the same as 0x0001.
        default:
            return 0;
    }
}

CEditGain::CEditGain(ParameterModel& model, int channel, int inputBit, QWidget* parent)
    : NumericEdit(parent), model_(model), channel_(channel), inputBit_(inputBit) {
    Q_ASSERT(channel >= 0 && channel < kChannels);
    Refresh();
}

int32_t& CEditGain::stored() {
    return isCell() ? model_.inputVolume[channel_][size_t(columnOfBit(inputBit_))]
                    : model_.channelAtten[channel_];
}

void CEditGain::store(int value) {
    if (isCell()) {
        stored() = value;  // a cell belongs to its channel alone
        return;
    }
    // Attenuation goes through setChannelAtten for each channel linked with this box's own
    // channel, not with the current channel.
    for (int c : linkedChannels(model_, channel_)) setChannelAtten(model_, c, value);
}

bool CEditGain::applyTypedText() {
    const std::string text = typedText();
    // Cells and attenuation accept different texts, so each has its own parser.
    const std::optional<int> value = isCell() ? parseMatrixLevel(text) : parseAtten(text);
    const bool changed = value && *value != stored();
    if (changed) store(*value);
    Refresh();
    if (changed) emit modelWritten();
    return changed;
}

void CEditGain::Refresh() { showText(isCell() ? formatLevel(stored()) : formatAtten(stored())); }

void CEditGain::step(Step direction, StepSource source) {
    // The cell and the attenuation step alike: Up lowers the value towards 0, Down raises it
    // towards 60.
    const std::optional<int> value = stepAtten(stored(), direction);
    if (!value) return;
    store(*value);
    emit modelWritten();
    // Tells the owner which cell or attenuation box stepped, identified by channel and input bit.
    emit stepped(channel_, inputBit_);
    if (source == StepSource::Wheel) takeFocus();
}

void CEditGain::enterPressed() {
    // The box does not apply the text itself; the owner receives applyText and is expected to call
    // applyTypedText.
    emit applyText(channel_, inputBit_);
    selectAll();
}

void CEditGain::navigationKey(int key) {
    // A cell passes every navigation key to the owner for grid movement; an attenuation box passes
    // only Left and Right.
    if (isCell() || key == kKeyLeft || key == kKeyRight) emit focusNeighbour(key);
}

void CEditGain::focusOutEvent(QFocusEvent* event) {
    NumericEdit::focusOutEvent(event);
    // Focus lost to a popup, such as a context menu, keeps the typed text pending. Any other focus
    // loss of a cell asks the owner to apply it.
    if (isCell() && event->reason() != Qt::PopupFocusReason) {
        emit applyText(channel_, inputBit_);
    }
}

}  // namespace vexo::ui
