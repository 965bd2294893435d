#pragma once

#include "controls/bandedit.h"

namespace vexo::ui {

// The Q box of one EQ band (the CEditQ1..CEditQ31 family). Steps move the band's QTable
// cursor (bandQIndex) of the current channel; typed values are stored as typed. The new Q goes
// to every linked channel, whose own cursors stay where they were.
class CEditQ : public BandEdit {
    Q_OBJECT

  public:
    CEditQ(ParameterModel& model, int band, BandGrid* grid = nullptr, QWidget* parent = nullptr);

    // Reads the typed text as a Q. A new Q is stored (the current channel's cursor follows it)
    // and copied to the linked channels; in every case the box shows the stored Q again.
    // Returns whether the model changed. The owner calls this when the box loses the focus.
    bool applyTypedText();

    // Shows the stored Q with two decimals.
    void Refresh();

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;

  private:
    void copyToLinked();
};

}  // namespace vexo::ui
