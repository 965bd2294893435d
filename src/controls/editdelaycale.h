#pragma once

#include "controls/numericedit.h"

namespace vexo::ui {

// A distance box of the delay calculator (CEditDelayCale): holds a distance as DelaySteps
// (0..599) and always shows and reads it in centimetres. It sends no messages and has no
// navigation keys.
class CEditDelayCale : public NumericEdit {
    Q_OBJECT

  public:
    explicit CEditDelayCale(QWidget* parent = nullptr);

    // Stores the distance (clamped to 0..599 steps) and shows it.
    void SetValue(int steps);
    int Value() const { return value_; }
    // Shows the stored distance again.
    void Refresh();

    // Reads the typed text as centimetres (the smallest step shown at least as large, 599
    // beyond the range). An accepted text stores its step count; in every case the box then
    // shows the stored distance. Returns whether the text was accepted. The dialog calls this
    // when the box loses the focus.
    bool applyTypedText();

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;

  private:
    int value_ = 0;
};

}  // namespace vexo::ui
