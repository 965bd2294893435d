/*
 * Edits one EQ band's Q for the current channel. step() moves the band's QTable cursor and stores
 * that table entry, while applyTypedText() stores a parsed value. Both paths copy the result to
 * the linked channels through copyToLinked(), redraw with Refresh() and then emit modelWritten().
 */
#include "controls/editq.h"

#include <algorithm>

namespace vexo::ui {

CEditQ::CEditQ(ParameterModel& model, int band, BandGrid* grid, QWidget* parent)
    : BandEdit(model, band, BandRow::Q, grid, parent) {
    Refresh();
}

void CEditQ::copyToLinked() {
    const double q = model_.bandQ[current()][band()];
    for (int c : linked()) model_.bandQ[c][band()] = q;
}

bool CEditQ::applyTypedText() {
    const std::optional<double> q = parseQ(typedText());
    const bool changed = q && *q != model_.bandQ[current()][band()];
    if (changed) {
        // setBandQ writes the current channel first; copyToLinked() must come after it because it
        // reads the value just stored.
        setBandQ(model_, current(), band(), *q);
        copyToLinked();
    }
    Refresh();
    if (changed) emit modelWritten();
    return changed;
}

void CEditQ::Refresh() { showText(formatQ(model_.bandQ[current()][band()])); }

void CEditQ::step(Step direction, StepSource) {
    const std::optional<int> stepped = stepQIndex(model_.bandQIndex[current()][band()], direction);
    // When stepQIndex yields no index, the box writes nothing, redraws nothing and emits nothing.
    if (!stepped) return;
    // The cursor always names a table entry; a damaged one must not index past the table.
    const int index = std::clamp(*stepped, 0, kQIndexCount - 1);
    model_.bandQIndex[current()][band()] = index;
    model_.bandQ[current()][band()] = QTable[size_t(index)];
    copyToLinked();
    Refresh();
    emit modelWritten();
}

void CEditQ::enterPressed() {
    applyTypedText();
    selectAll();
}

}  // namespace vexo::ui
