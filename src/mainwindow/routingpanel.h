#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "mainwindow/panelcontext.h"

class QLabel;

namespace vexo::ui {

class CMyComboBox;
class SkinButton;

// The routing matrix (per output, sixteen buttons, one per input, each with its label), the
// input source list and the high-level mix switch.
class RoutingPanel : public QObject {
    Q_OBJECT

  public:
    // `sendSource` queues the source command after the user chose a source.
    RoutingPanel(const PanelContext& ctx, std::function<void()> sendSource);

    // Input labels when the model is applied: all of inputs 0..5 and 8..13 when the model
    // differs from the one applied before (`modelChanged`), else only inputs 10 and 11 while
    // the source is Bluetooth or USB.
    void relabelForModel(bool modelChanged);
    // The source changed from `previous`: labels of the Bluetooth/USB inputs, label colours,
    // the list's selection and the mix switch.
    void showSource(int source);
    // Shows the routing inputs of the first `channelsShown` channels that the processor model
    // has, and hides the rest.
    void applyModelLayout(int channelsShown);
    // Every routing button of `channel` (its mask changed), or of every channel.
    void repaintChannel(int channel);
    void repaintAll();
    void applySkin();

  private:
    void setLabel(int channel, int bit, int stringId);
    // Inputs 10 and 11 of every channel.
    void setBluetoothLabels(int leftId, int rightId);
    void colourLabels();
    void toggleRoute(int channel, int bit);

    PanelContext ctx_;
    ParameterModel& model_;
    std::function<void()> sendSource_;
    std::array<std::array<SkinButton*, kInputs>, kChannels> button_{};
    std::array<std::array<QLabel*, kInputs>, kChannels> label_{};
    CMyComboBox* sourceList_ = nullptr;
    SkinButton* mixSwitch_ = nullptr;
};

// The source (1 High Level, 2 AUX, 3 Bluetooth, 5 Optical) that routing input `bit` belongs to;
// the Bluetooth inputs also belong to source 9 (USB).
bool inputBelongsToSource(int bit, int source);

}  // namespace vexo::ui
