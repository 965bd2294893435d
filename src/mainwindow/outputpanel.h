#pragma once

#include <QObject>
#include <array>

#include "mainwindow/panelcontext.h"

namespace vexo::ui {

class CEditDelay;
class CEditGain;
class CEditSystemVol;
class CMyComboBox;
class CNewSliderCtrl;
class SkinButton;

// The channel strips (fader, attenuation field, mute, phase, delay, link and overlay
// buttons), the master volume and the delay unit button; also the hidden bridge buttons and
// selectors. Handlers write the model, then repaint every channel that received the value.
class OutputPanel : public QObject {
    Q_OBJECT

  public:
    explicit OutputPanel(const PanelContext& ctx);

    // Everything from the model: every strip, the master, the unit button.
    void refresh();
    // One channel's fader, attenuation text and mute button.
    void refreshStrip(int channel);
    // One channel's delay field.
    void refreshDelay(int channel);
    void refreshMaster();
    // Phase, link and overlay buttons of every channel.
    void repaintButtons();
    // The graph's overlay channels, for the overlay buttons.
    void setOverlayMask(uint32_t mask);
    void applySkin();

    // Moves the focus among the channels' delay or attenuation fields (Left / Right), over the
    // channels of the processor model, wrapping at both ends.
    void moveFocus(QWidget* from, int key);

    // The message of a delay field whose value changed (1137): the first bridged pair whose
    // delays differ takes the delay of its field that has the focus.
    void followBridgedDelay();

  signals:
    // A channel's overlay button was pressed: the graph shows or hides that channel's curve.
    void overlayToggled(int channel);

  private:
    void buildStrip(int channel);
    void buildMaster();
    void buildHiddenTies();

    void onFaderMoved(int channel, int position);
    void onMute(int channel);
    void onPhase(int channel);
    void onDelayTyped(int channel);
    void onDelayUnit();
    void onMasterMoved(int position);
    void onMasterMute();

    PanelContext ctx_;
    ParameterModel& model_;
    uint32_t overlayMask_ = 0;
    std::array<CNewSliderCtrl*, kChannels> fader_{};
    std::array<CEditGain*, kChannels> atten_{};
    std::array<SkinButton*, kChannels> mute_{};
    std::array<SkinButton*, kChannels> phase_{};
    std::array<CEditDelay*, kChannels> delay_{};
    std::array<SkinButton*, kChannels> link_{};
    std::array<SkinButton*, kChannels> overlay_{};
    CNewSliderCtrl* masterFader_ = nullptr;
    CEditSystemVol* masterField_ = nullptr;
    SkinButton* masterMute_ = nullptr;
    SkinButton* delayUnit_ = nullptr;
};

}  // namespace vexo::ui
