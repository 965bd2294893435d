#pragma once

#include <QObject>
#include <array>

#include "controls/bandedit.h"
#include "mainwindow/panelcontext.h"

class QLabel;

namespace vexo::ui {

class CEditFre;
class CEditFreqGain;
class CEditQ;
class CNewSliderCtrl;
class SkinButton;

// The EQ of the current channel: 31 band columns (frequency, Q and gain fields, gain slider,
// bypass button, number label), the row labels, the channel buttons that choose the current
// channel, and the four buttons that act on the EQ as a whole. Every handler writes the model
// first (for the current channel and every channel linked to it) and then repaints from it.
class EqPanel : public QObject {
    Q_OBJECT

  public:
    explicit EqPanel(const PanelContext& ctx);

    // Shows the current channel's bands; then `refreshed` asks for the crossover's refresh.
    void refresh();
    // The band's bypass button again (its look follows the gain code).
    void repaintBypass(int band);
    // The twelve channel buttons again (selection, names).
    void repaintChannelButtons();
    // The channel button of `channel` again (its name changed).
    void repaintChannelButton(int channel);
    // Frequency and Q fields enabled in PEQ mode, disabled in GEQ mode.
    void applyPeqMode();
    // Moves every slider picture to the bracket's set.
    void applySkin();

    // The channel buttons' action.
    void selectChannel(int channel);

  signals:
    // The current channel changed: the window redraws the strip frames and the graph.
    void channelSelected();
    // The panel was refreshed; the crossover refresh follows as its last step.
    void refreshed();
    // A band field took the focus, a band was bypassed: the graph selects the band.
    void bandSelected(int band);
    // The GEQ/PEQ mode changed (the graph offers no frequency drag nor Q handles in GEQ).
    void peqModeChanged(bool peq);
    // ResetAll was confirmed: the window resets the whole model and repaints everything.
    void resetAllConfirmed();
    // A channel button was double-clicked: name the channel.
    void channelNameRequested(int channel);

  private:
    void buildBand(int band);
    void buildChannelButtons();
    void buildWholeEqButtons();
    void showGain(int band);

    void onSliderMoved(int band, int position);
    void onBypass(int band);
    void onBypassEq();
    void onGeqPeq();
    void onResetAll();
    void onResetEq();

    // The channel on which a band bypass decides whether to bypass or restore.
    int bypassDecider() const;

    PanelContext ctx_;
    ParameterModel& model_;
    BandGrid grid_;
    std::array<CEditFre*, kBands> freq_{};
    std::array<CEditQ*, kBands> q_{};
    std::array<CEditFreqGain*, kBands> gain_{};
    std::array<CNewSliderCtrl*, kBands> slider_{};
    std::array<SkinButton*, kBands> bypass_{};
    std::array<SkinButton*, kChannels> channel_{};
    SkinButton* geqPeq_ = nullptr;
};

}  // namespace vexo::ui
