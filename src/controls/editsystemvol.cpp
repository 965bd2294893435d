/*
 * Keeps masterAtten, the master slider, the master mute bit and the mute button in agreement. Each
 * change path (typed text, a step, Refresh) calls showValue() to redraw the text and the slider.
 * It then calls updateMuteState(), which derives the bit and the button text from whether
 * masterAtten equals kAttenOff. modelWritten() follows whenever the model changed, and key
 * releases run updateMuteState() once more.
 */
#include "controls/editsystemvol.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QSignalBlocker>

namespace vexo::ui {

namespace {

const QString kMuted = QStringLiteral("静音");
const QString kSounding = QStringLiteral("非静音");

}  // namespace

CEditSystemVol::CEditSystemVol(ParameterModel& model, QWidget* parent)
    : NumericEdit(parent), model_(model) {
    // Only the text is shown here; the slider and button are not attached yet and are first set by
    // Refresh().
    showText(formatAtten(model_.masterAtten));
}

void CEditSystemVol::setSlider(QAbstractSlider* slider) { slider_ = slider; }

void CEditSystemVol::setMuteButton(QAbstractButton* button) { muteButton_ = button; }

void CEditSystemVol::showValue() {
    showText(formatAtten(model_.masterAtten));
    if (slider_) {
        // The blocker keeps the slider from emitting its signals while it is moved to the stored
        // value, and it lasts only for this block.
        const QSignalBlocker quiet(slider_.data());
        slider_->setValue(model_.masterAtten);
        slider_->update();
    }
}

void CEditSystemVol::Refresh() {
    showValue();
    updateMuteState();
}

void CEditSystemVol::updateMuteState() {
    // The mask is compared afterwards so that modelWritten() fires only when the bit flipped. For
    // example, a Refresh at kAttenOff with the bit already set emits nothing.
    const int32_t before = model_.muteMask;
    const bool muted = model_.masterAtten == kAttenOff;
    if (muted) {
        model_.muteMask |= kMasterMuteBit;
    } else {
        model_.muteMask &= ~kMasterMuteBit;
    }
    if (muteButton_) {
        const QString& text = muted ? kMuted : kSounding;
        if (muteButton_->text() != text) muteButton_->setText(text);
    }
    if (model_.muteMask != before) emit modelWritten();
}

bool CEditSystemVol::applyTypedText() {
    const std::optional<int> atten = parseAtten(typedText());
    const bool changed = atten && *atten != model_.masterAtten;
    if (changed) setMasterAtten(model_, *atten);
    showValue();
    updateMuteState();
    // One typed change can emit twice: once inside updateMuteState when the mute bit flips, and
    // once here for the new attenuation.
    if (changed) emit modelWritten();
    return changed;
}

void CEditSystemVol::step(Step direction, StepSource) {
    const std::optional<int> atten = stepAtten(model_.masterAtten, direction);
    if (!atten) return;
    setMasterAtten(model_, *atten);
    showValue();
    // The mute bit moved with the value (setMasterAtten); the button follows at once rather
    // than at the key's release, so that the two never disagree.
    updateMuteState();
    emit modelWritten();
}

void CEditSystemVol::enterPressed() { applyTypedText(); }

void CEditSystemVol::enterReleased() {
    // Selecting the whole text lets the next typed value replace it.
    selectAll();
    updateMuteState();
}

void CEditSystemVol::stepKeyReleased() { updateMuteState(); }

}  // namespace vexo::ui
