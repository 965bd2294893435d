#pragma once

#include "controls/bandedit.h"

namespace vexo::ui {

// The frequency box of one EQ band (the CEditFre1..CEditFre31 family): edits bandFreq of the
// current channel and copies every change to the channels linked with it.
class CEditFre : public BandEdit {
    Q_OBJECT

  public:
    // band 0..30; `grid` (may be null) lets the navigation keys reach the other band boxes.
    CEditFre(ParameterModel& model, int band, BandGrid* grid = nullptr, QWidget* parent = nullptr);

    // Reads the typed text as a band frequency. An accepted new value is stored for the
    // linked channels and the box keeps the text as typed (0080 stays "0080"); a refused or
    // unchanged text changes nothing and the box shows the stored value again. Returns
    // whether the model changed. The owner calls this when the box loses the focus.
    bool applyTypedText();

    // Shows the stored frequency.
    void Refresh();

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;
    void enterReleased() override;
};

}  // namespace vexo::ui
