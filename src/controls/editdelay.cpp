/*
 * Shows and edits one output channel's delay, stored in channelDelay as a step count. It is shown
 * in cm or ms depending on the model's delayInCm. Every write goes through SetValue, which clamps
 * the value, refreshes the text and emits modelWritten. Steps and accepted Enter additionally emit
 * delayChanged so the owner can react.
 */
#include "controls/editdelay.h"

#include <algorithm>

namespace vexo::ui {

CEditDelay::CEditDelay(ParameterModel& model, int channel, QWidget* parent)
    : NumericEdit(parent), model_(model), channel_(channel) {
    Q_ASSERT(channel >= 0 && channel < kChannels);
    Refresh();
}

void CEditDelay::SetValue(int steps) {
    // Out-of-range input is pinned to the range: -5 stores 0 and 700 stores 599.
    model_.channelDelay[channel_] = std::clamp(steps, 0, kDelayMaxSteps);
    Refresh();
    emit modelWritten();
}

int CEditDelay::Value() const { return model_.channelDelay[channel_]; }

void CEditDelay::Refresh() { showText(formatDelay(Value(), model_.delayInCm)); }

bool CEditDelay::applyTypedText() {
    const std::optional<int> steps = parseDelay(typedText(), model_.delayInCm);
    if (!steps) {
        Refresh();
        return false;
    }
    // An unchanged value still goes through SetValue, so modelWritten fires even when nothing
    // differs.
    SetValue(*steps);
    return true;
}

void CEditDelay::step(Step direction, StepSource source) {
    const std::optional<int> steps = stepDelay(Value(), direction);
    if (!steps) return;
    SetValue(*steps);
    // Sent after modelWritten, so receivers see the stored and displayed value.
    emit delayChanged();
    // A wheel step over an unfocused box pulls the focus to it.
    if (source == StepSource::Wheel) takeFocus();
}

void CEditDelay::enterPressed() {
    if (applyTypedText()) emit delayChanged();
    selectAll();
}

void CEditDelay::navigationKey(int key) {
    if (key == kKeyLeft || key == kKeyRight) emit focusNeighbour(key);
}

}  // namespace vexo::ui
