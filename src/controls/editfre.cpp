/*
 * Edits one EQ band's frequency of the current channel. The comparison and display use bandFreq of
 * the current channel, while every write goes to each channel from linked(). modelWritten is
 * emitted only after a write.
 */
#include "controls/editfre.h"

namespace vexo::ui {

CEditFre::CEditFre(ParameterModel& model, int band, BandGrid* grid, QWidget* parent)
    : BandEdit(model, band, BandRow::Freq, grid, parent) {
    Refresh();
}

bool CEditFre::applyTypedText() {
    const std::optional<int> hz = parseFreq(typedText());
    // Unchanged text is treated as a refusal, so there is no write and no signal.
    if (!hz || *hz == model_.bandFreq[current()][band()]) {
        Refresh();
        return false;
    }
    // On success the box is not refreshed, so the typed spelling remains.
    for (int c : linked()) model_.bandFreq[c][band()] = *hz;
    emit modelWritten();
    return true;
}

void CEditFre::Refresh() { showText(formatFreq(model_.bandFreq[current()][band()])); }

void CEditFre::step(Step direction, StepSource) {
    const std::optional<int> hz = stepFreq(model_.bandFreq[current()][band()], direction);
    if (!hz) return;
    for (int c : linked()) model_.bandFreq[c][band()] = *hz;
    Refresh();
    emit modelWritten();
}

// No selection here; the text is selected on key release.
void CEditFre::enterPressed() { applyTypedText(); }

void CEditFre::enterReleased() { selectAll(); }

}  // namespace vexo::ui
