/*
 * Edits one crossover cutoff of the current channel. The value is always read from and written to
 * lowCutFreq or highCutFreq, whichever the box's cutoff_ selects. Typed text, Enter and steps each
 * parse or step the frequency, store it for every channel linked with the current one, and emit
 * modelWritten only when something was stored. pair() links the low and high boxes so that
 * Left/Right move the focus across.
 */
#include "controls/editcutfreq.h"

namespace vexo::ui {

CEditCutFreq::CEditCutFreq(ParameterModel& model, Cutoff cutoff, QWidget* parent)
    : NumericEdit(parent), model_(model), cutoff_(cutoff) {
    // Shows the value for whichever channel is current at construction; the owner must call
    // Refresh again when the current channel changes.
    Refresh();
}

void CEditCutFreq::pair(CEditCutFreq& low, CEditCutFreq& high) {
    // other_ is a QPointer, so once the partner box is destroyed navigationKey finds null and does
    // nothing.
    low.other_ = &high;
    high.other_ = &low;
}

int32_t& CEditCutFreq::stored() {
    // The channel is read on every call, so the reference always targets the channel current at
    // that moment.
    const int c = model_.currentChannel;
    return cutoff_ == Cutoff::Low ? model_.lowCutFreq[c] : model_.highCutFreq[c];
}

void CEditCutFreq::store(int hz) {
    for (int c : linkedChannels(model_, model_.currentChannel)) {
        (cutoff_ == Cutoff::Low ? model_.lowCutFreq : model_.highCutFreq)[c] = hz;
    }
}

bool CEditCutFreq::applyTypedText() {
    const std::optional<int> hz = parseFreq(typedText());
    // An unparsable text or one equal to the stored value restores the shown value and emits
    // nothing. On success there is no Refresh, so the typed text stays as entered.
    if (!hz || *hz == stored()) {
        Refresh();
        return false;
    }
    store(*hz);
    emit modelWritten();
    return true;
}

void CEditCutFreq::Refresh() { showText(formatFreq(stored())); }

void CEditCutFreq::step(Step direction, StepSource) {
    const std::optional<int> hz = stepFreq(stored(), direction);
    // An empty step result leaves both the model and the text untouched.
    if (!hz) return;
    store(*hz);
    Refresh();
    emit modelWritten();
}

void CEditCutFreq::enterPressed() {
    // After an accepted Enter the text is left unselected; enterReleased selects it afterwards.
    if (!applyTypedText()) selectAll();
}

void CEditCutFreq::enterReleased() { selectAll(); }

void CEditCutFreq::navigationKey(int key) {
    if ((key == kKeyLeft || key == kKeyRight) && other_) {
        other_->takeFocus();
    }
}

}  // namespace vexo::ui
