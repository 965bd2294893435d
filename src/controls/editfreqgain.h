#pragma once

#include <QPointer>

#include "controls/bandedit.h"

class QAbstractSlider;

namespace vexo::ui {

// The gain box of one EQ band (the CEditFreqGain1..CEditFreqGain31 family): edits bandGain
// (GainCode) of the current channel, copies every change to the linked channels and keeps the
// band's slider on the code. Up raises the gain, which lowers the code.
class CEditFreqGain : public BandEdit {
    Q_OBJECT

  public:
    CEditFreqGain(ParameterModel& model, int band, BandGrid* grid = nullptr,
                  QWidget* parent = nullptr);

    // The band's gain slider, kept on the code after every change the box makes (without
    // notifying the slider's owner, as a programmatic position change). May be null.
    void setSlider(QAbstractSlider* slider);

    // Reads the typed text as a gain. A new code is stored for the linked channels and moves
    // the slider; in every case the box shows the stored gain again. Returns whether the
    // model changed. The owner calls this when the box loses the focus.
    bool applyTypedText();

    // Shows the stored gain.
    void Refresh();

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;

  private:
    void store(int code);

    QPointer<QAbstractSlider> slider_;
};

}  // namespace vexo::ui
