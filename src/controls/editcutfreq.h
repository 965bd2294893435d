#pragma once

#include <QPointer>

#include "controls/numericedit.h"
#include "model/parametermodel.h"

namespace vexo::ui {

// Which crossover cutoff a CEditCutFreq edits: the low cut is the high-pass filter's cutoff
// (lowCutFreq), the high cut the low-pass filter's (highCutFreq).
enum class Cutoff { Low, High };

// The two crossover cutoff boxes (the CEidtLowCutFreq / CEditHighCutFreq pair): edit the
// cutoff of the current channel and copy every change to the linked channels. Left and Right
// move the focus to the other cutoff box.
class CEditCutFreq : public NumericEdit {
    Q_OBJECT

  public:
    CEditCutFreq(ParameterModel& model, Cutoff cutoff, QWidget* parent = nullptr);

    // Makes the two boxes each other's Left/Right neighbour.
    static void pair(CEditCutFreq& low, CEditCutFreq& high);

    Cutoff cutoff() const { return cutoff_; }

    // Reads the typed text as a frequency. An accepted new value is stored for the linked
    // channels and the box keeps the text as typed; a refused or unchanged text changes
    // nothing and the box shows the stored value again. Returns whether the model changed.
    // The owner calls this when the box loses the focus.
    bool applyTypedText();

    // Shows the stored cutoff.
    void Refresh();

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;
    void enterReleased() override;
    void navigationKey(int key) override;

  private:
    int32_t& stored();
    void store(int hz);

    ParameterModel& model_;
    Cutoff cutoff_;
    QPointer<CEditCutFreq> other_;
};

}  // namespace vexo::ui
