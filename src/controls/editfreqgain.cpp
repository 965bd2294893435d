/*
 * Edits one EQ band's gain code of the current channel. store() writes the code to every linked
 * channel and moves the attached slider without its signals firing. Typed text, Enter and steps
 * all end with Refresh, and emit modelWritten only when the code changed.
 */
#include "controls/editfreqgain.h"

#include <QAbstractSlider>
#include <QSignalBlocker>

namespace vexo::ui {

CEditFreqGain::CEditFreqGain(ParameterModel& model, int band, BandGrid* grid, QWidget* parent)
    : BandEdit(model, band, BandRow::Gain, grid, parent) {
    Refresh();
}

void CEditFreqGain::setSlider(QAbstractSlider* slider) { slider_ = slider; }

bool CEditFreqGain::applyTypedText() {
    const std::optional<int> code = parseGain(typedText());
    // An unparsable text and an unchanged code both count as unchanged.
    const bool changed = code && *code != model_.bandGain[current()][band()];
    if (changed) store(*code);
    Refresh();
    // Emitted after Refresh so receivers see the new text as well as the new model value.
    if (changed) emit modelWritten();
    return changed;
}

void CEditFreqGain::Refresh() { showText(formatGain(model_.bandGain[current()][band()])); }

void CEditFreqGain::store(int code) {
    for (int c : linked()) model_.bandGain[c][band()] = code;
    if (slider_) {
        // A position set by the box is not a user move: the slider's owner is not told.
        const QSignalBlocker quiet(slider_.data());
        // The slider's range is the gain code itself, so its position equals the stored code.
        slider_->setValue(code);
        slider_->update();
    }
}

void CEditFreqGain::step(Step direction, StepSource) {
    // stepGainCode works on the code, so per the header Up gives a lower code (more gain).
    const std::optional<int> code = stepGainCode(model_.bandGain[current()][band()], direction);
    if (!code) return;
    store(*code);
    Refresh();
    emit modelWritten();
}

void CEditFreqGain::enterPressed() {
    applyTypedText();
    selectAll();
}

}  // namespace vexo::ui
