/*
 * Holds one calculator distance locally in value_, not in the model, always shown in centimetres.
 * Typing, Enter and steps only update value_ and the text; no signal is emitted.
 */
#include "controls/editdelaycale.h"

#include <algorithm>

#include "model/tables.h"

namespace vexo::ui {

CEditDelayCale::CEditDelayCale(QWidget* parent) : NumericEdit(parent) { Refresh(); }

void CEditDelayCale::SetValue(int steps) {
    value_ = std::clamp(steps, 0, kDelayMaxSteps);
    Refresh();
}

void CEditDelayCale::Refresh() { showText(formatDelay(value_, /*inCm=*/true)); }

bool CEditDelayCale::applyTypedText() {
    const std::optional<int> steps = parseDelay(typedText(), /*inCm=*/true);
    // The parsed count is stored directly, not through SetValue, so no clamp is applied here; the
    // range depends on parseDelay.
    if (steps) value_ = *steps;
    Refresh();
    return steps.has_value();
}

void CEditDelayCale::step(Step direction, StepSource) {
    // An empty step result leaves the distance unchanged.
    if (const std::optional<int> steps = stepDelay(value_, direction)) SetValue(*steps);
}

void CEditDelayCale::enterPressed() {
    applyTypedText();
    selectAll();
}

}  // namespace vexo::ui
