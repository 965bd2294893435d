#pragma once

#include <QPointer>

#include "controls/numericedit.h"
#include "model/parametermodel.h"

class QAbstractButton;
class QAbstractSlider;

namespace vexo::ui {

// The master volume box (CEditSystemVol): edits masterAtten (Up makes it louder), keeps the
// master volume slider on the value and the master mute bit and button in step with it. It has
// no navigation keys.
class CEditSystemVol : public NumericEdit {
    Q_OBJECT

  public:
    explicit CEditSystemVol(ParameterModel& model, QWidget* parent = nullptr);

    // The master slider, set to the value after every change the box makes (without
    // notifying the slider's owner). May be null.
    void setSlider(QAbstractSlider* slider);
    // The master mute button, whose text carries the mute state ("静音" / "非静音"). May be null.
    void setMuteButton(QAbstractButton* button);

    // Reads the typed text as an attenuation. A new value is stored and moves the slider; in
    // every case the box shows the stored value and the mute state follows. Returns whether
    // the model changed. The owner calls this when the box loses the focus.
    bool applyTypedText();

    // Shows the stored value, sets the slider and the mute state.
    void Refresh();

    // At 60 dB the master mute bit is set and the button reads "静音"; otherwise a set bit is
    // cleared and the button reads "非静音".
    void updateMuteState();

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;
    void enterReleased() override;
    void stepKeyReleased() override;

  private:
    void showValue();

    ParameterModel& model_;
    QPointer<QAbstractSlider> slider_;
    QPointer<QAbstractButton> muteButton_;
};

}  // namespace vexo::ui
