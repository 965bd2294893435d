#pragma once

#include "controls/numericedit.h"
#include "model/parametermodel.h"

namespace vexo::ui {

// The column of inputVolume that holds the input whose routing bit has the value `inputBit`
// (1, 2, 4 .. 0x8000): bits 0..5 -> columns 0..5, 12 -> 6, 13 -> 7, 6 -> 8, 7 -> 9, 14 -> 10,
// 15 -> 11, 8 -> 12, 9 -> 13, 10 -> 14, 11 -> 15. Any other value gives column 0.
int columnOfBit(int inputBit);

// An output gain box (CEditGainFL..CEditGainSubwoofer, CEditGain) or, with a non-zero
// inputBit, a cell of the input volume matrix.
//  - Output gain (inputBit 0): a step changes channelAtten of the channel (Up makes it louder)
//    for every linked channel, keeping the mute bits, and reports stepped(channel, 0); Enter
//    reports applyText(channel, 0); Left and Right are reported as focusNeighbour.
//  - Matrix cell: a step changes the cell (row channel, column of the input) within 0..60, for
//    this channel only, and reports stepped(channel, inputBit); Enter and the loss of the focus
//    report applyText(channel, inputBit); Left, Right, Page Up and Page Down are reported.
// The owner rewrites the text after stepped() (Refresh() does it) and applies typed text with
// applyTypedText().
class CEditGain : public NumericEdit {
    Q_OBJECT

  public:
    // channel 0..11; inputBit 0 or one bit 1..0x8000.
    CEditGain(ParameterModel& model, int channel, int inputBit = 0, QWidget* parent = nullptr);

    int channel() const { return channel_; }
    int inputBit() const { return inputBit_; }

    // Reads the typed text (attenuation rules for an output gain, matrix rules for a cell). A
    // new value is stored (output gains: for every linked channel) and the box shows the
    // stored value in every case. Returns whether the model changed.
    bool applyTypedText();

    // Shows the stored value: "0dB", "-12dB", "OFF" for an output gain; "0dB".."-60dB" for a
    // cell.
    void Refresh();

  protected:
    void step(Step direction, StepSource source) override;
    void enterPressed() override;
    void navigationKey(int key) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool isCell() const { return inputBit_ != 0; }
    int32_t& stored();
    void store(int value);

    ParameterModel& model_;
    int channel_;
    int inputBit_;
};

}  // namespace vexo::ui
