#pragma once

#include "controls/numericedit.h"
#include "model/parametermodel.h"

namespace vexo::ui {

// The delay box of one output channel (CEditDelayFL..CEditDelaySubwoofer, CEditDelay): shows
// and edits the channel's delay in DelaySteps (channelDelay of the model), in milliseconds or
// centimetres as delayInCm says. Every step and every accepted Enter reports delayChanged();
// Left and Right are reported to the owner (focusNeighbour), which moves among the channels.
class CEditDelay : public NumericEdit {
    Q_OBJECT

  public:
    // channel 0..11.
    CEditDelay(ParameterModel& model, int channel, QWidget* parent = nullptr);

    int channel() const { return channel_; }

    // Stores the delay (clamped to 0..599 steps) and shows it.
    void SetValue(int steps);
    int Value() const;
    // Shows the stored delay again, in the current unit (after the unit changed).
    void Refresh();

    // Reads the typed text as a delay in the current unit. An accepted text stores its step
    // count; in every case the box then shows the stored delay. Returns whether the text was
    // accepted (an unchanged value counts as accepted). delayChanged() is not sent: the owner
    // calls this when the box loses the focus and makes the bridge partner follow itself.
    bool applyTypedText();

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;
    void navigationKey(int key) override;

  private:
    ParameterModel& model_;
    int channel_;
};

}  // namespace vexo::ui
