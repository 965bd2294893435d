#pragma once

#include "controls/numericedit.h"

namespace vexo::ui {

// The volume box of a dialog (CEditVol, the setup dialog's high-level mix level): it holds no
// value. Up and Down (and the wheel) report stepped(kKeyUp / kKeyDown, 0) and leave the change
// to the dialog; Enter and the loss of the focus report applyText(0, 0). No navigation keys.
class CEditVol : public NumericEdit {
    Q_OBJECT

  public:
    explicit CEditVol(QWidget* parent = nullptr);

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace vexo::ui
