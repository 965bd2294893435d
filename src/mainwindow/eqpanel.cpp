/*
 * Builds and drives the EQ panel: one column of controls per band, the row labels, the channel
 * buttons and the four whole-EQ command buttons, each registered in the shared control map under
 * its id. Every handler writes the gain, frequency or Q arrays of the shared ParameterModel first,
 * for the current channel and the channels linkedChannels returns, and then repaints from the
 * model. Because of that order, refresh can rebuild the whole view from the model alone.
 * Selection, mode changes and reset requests leave the panel as signals, and their receivers do
 * the graph and window work.
 */
#include "mainwindow/eqpanel.h"

#include <QLabel>
#include <QSignalBlocker>

#include "controls/controlids.h"
#include "controls/editfre.h"
#include "controls/editfreqgain.h"
#include "controls/editq.h"
#include "controls/mainlayout.h"
#include "controls/newsliderctrl.h"
#include "controls/prompts.h"
#include "mainwindow/skinbutton.h"
#include "resources/str.h"
#include "resources/stringtable.h"

namespace vexo::ui {

namespace {

// Band slider pictures by bracket: the track and the thumb strip (normal, released, pressed).
constexpr std::array<int, 5> kBandTrack = {168, 207, 208, 602, 209};
// Both tables are indexed by the skin bracket minus one, so the bracket must lie in 1..5.
constexpr std::array<int, 5> kBandThumb = {282, 352, 353, 603, 354};

}  // namespace

// Bands are built before the labels and buttons. applySkin runs last because it walks slider_,
// which buildBand fills.
EqPanel::EqPanel(const PanelContext& ctx) : QObject(ctx.window), ctx_(ctx), model_(ctx.model) {
    for (int b = 0; b < kBands; ++b) buildBand(b);
    makeStaticText(ctx_, ids::kBandIdLabel, str(text::kBandId));
    makeStaticText(ctx_, ids::kBandFreqLabel, str(text::kBandFreq));
    makeStaticText(ctx_, ids::kBandQLabel, str(text::kBandQ));
    makeStaticText(ctx_, ids::kBandGainLabel, str(text::kBandGain));
    makeStaticText(ctx_, ids::kBandBypassLabel, str(text::kBandBypass));
    makeStaticText(ctx_, ids::kScaleTopLabel, str(text::kScaleTop));
    makeStaticText(ctx_, ids::kScaleMiddleLabel, str(text::kScaleMiddle));
    makeStaticText(ctx_, ids::kScaleBottomLabel, str(text::kScaleBottom));
    buildChannelButtons();
    buildWholeEqButtons();
    applySkin();
}

void EqPanel::buildBand(int b) {
    QWidget* window = ctx_.window;
    makeStaticText(ctx_, ids::bandLabel(b), QString::number(b + 1));

    // The three fields share grid_ and their band number. Each control is also stored in its
    // per-band array at the end of this method.
    auto* freq = ctx_.controls.add(ids::bandFreqField(b), new CEditFre(model_, b, &grid_, window));
    auto* q = ctx_.controls.add(ids::kBandQField[size_t(b)], new CEditQ(model_, b, &grid_, window));
    auto* gain =
        ctx_.controls.add(ids::bandGainField(b), new CEditFreqGain(model_, b, &grid_, window));
    auto* slider =
        ctx_.controls.add(ids::kBandSlider[size_t(b)], new CNewSliderCtrl(Qt::Vertical, window));
    // The slider position is the gain code itself, 0..kGainCodeMax, with no page step. The slider
    // never takes the focus, so keys stay with the band's gain field.
    slider->setRange(0, kGainCodeMax);
    slider->setSingleStep(1);
    slider->setPageStep(0);
    slider->setFocusPolicy(Qt::NoFocus);
    gain->setSlider(slider);
    for (NumericEdit* box : std::initializer_list<NumericEdit*>{freq, q, gain}) {
        styleEditBox(box);
        // Any of the three fields taking the focus selects its band in the graph. Any model write
        // repaints the bypass button, whose look follows the gain code.
        connect(box, &NumericEdit::focusGained, this, [this, b] { emit bandSelected(b); });
        connect(box, &NumericEdit::modelWritten, this, [this, b] { repaintBypass(b); });
    }
    // Typed text is taken when the box loses the focus, exactly as Enter takes it.
    connect(freq, &NumericEdit::focusLost, freq, [freq] { freq->applyTypedText(); });
    connect(q, &NumericEdit::focusLost, q, [q] { q->applyTypedText(); });
    connect(gain, &NumericEdit::focusLost, gain, [gain] { gain->applyTypedText(); });
    // onSliderMoved writes the position to the model. showGain blocks this signal when it moves
    // the slider to match the model.
    connect(slider, &QAbstractSlider::valueChanged, this,
            [this, b](int position) { onSliderMoved(b, position); });

    auto* bypass = ctx_.controls.add(ids::bandBypassButton(b),
                                     new SkinButton(ids::bandBypassButton(b), window));
    // The look is computed at paint time from the model and the current bracket, so calling
    // update() is enough to change it.
    bypass->setLook([this, b](bool) { return bandBypassLook(model_, b, ctx_.skin.bracket); });
    connect(bypass, &QAbstractButton::clicked, this, [this, b] { onBypass(b); });

    freq_[size_t(b)] = freq;
    q_[size_t(b)] = q;
    gain_[size_t(b)] = gain;
    slider_[size_t(b)] = slider;
    bypass_[size_t(b)] = bypass;
}

void EqPanel::buildChannelButtons() {
    for (int c = 0; c < kChannels; ++c) {
        const int id = ids::kChannelButton[size_t(c)];
        auto* button = ctx_.controls.add(id, new SkinButton(id, ctx_.window));
        button->setLook([this, c](bool) { return channelButtonLook(model_, c, ctx_.skin.dpiX); });
        button->setCaption([this, c] {
            // Without a channel-name provider in the context, the caption is built with an empty
            // name.
            return channelButtonCaption(ctx_.channelName ? ctx_.channelName(c) : QString(), c);
        });
        connect(button, &QAbstractButton::clicked, this, [this, c] { selectChannel(c); });
        connect(button, &SkinButton::doubleClicked, this,
                [this, c] { emit channelNameRequested(c); });
        channel_[size_t(c)] = button;
    }
}

void EqPanel::buildWholeEqButtons() {
    struct Command {
        int id;
        void (EqPanel::*handler)();
    };
    // A table pairs each whole-EQ button id with its handler. Only the GEQ/PEQ button is kept,
    // because applyPeqMode repaints it.
    for (const Command& command :
         {Command{ids::kBypassEq, &EqPanel::onBypassEq}, Command{ids::kGeqPeq, &EqPanel::onGeqPeq},
          Command{ids::kResetAll, &EqPanel::onResetAll},
          Command{ids::kResetEq, &EqPanel::onResetEq}}) {
        auto* button = ctx_.controls.add(command.id, new SkinButton(command.id, ctx_.window));
        const int id = command.id;
        button->setLook([this, id](bool pressed) {
            return commandButtonLook(model_, id, pressed, ctx_.skin.dpiX);
        });
        connect(button, &QAbstractButton::clicked, this, command.handler);
        if (id == ids::kGeqPeq) geqPeq_ = button;
    }
}

void EqPanel::applySkin() {
    const int bracket = ctx_.skin.bracket;
    const QSize frame = face::bandThumbFrame(bracket);
    for (CNewSliderCtrl* slider : slider_) {
        // The same track picture is passed twice. Bracket 1 takes the first entry of each table.
        slider->SetTrackBitmaps(kBandTrack[size_t(bracket - 1)], kBandTrack[size_t(bracket - 1)]);
        slider->SetThumbBitmap(kBandThumb[size_t(bracket - 1)], frame.width(), frame.height());
    }
}

// Every band shows model_.currentChannel. refreshed is emitted only after all bands have been
// redrawn.
void EqPanel::refresh() {
    for (int b = 0; b < kBands; ++b) {
        freq_[size_t(b)]->Refresh();
        q_[size_t(b)]->Refresh();
        showGain(b);
    }
    emit refreshed();
}

void EqPanel::showGain(int b) {
    gain_[size_t(b)]->Refresh();
    {
        // Blocking keeps setValue from reaching onSliderMoved. Otherwise it would write the value
        // back to the linked channels and move the focus into the gain field.
        const QSignalBlocker quiet(slider_[size_t(b)]);
        slider_[size_t(b)]->setValue(model_.bandGain[model_.currentChannel][b]);
    }
    repaintBypass(b);
}

void EqPanel::repaintBypass(int band) { bypass_[size_t(band)]->update(); }

void EqPanel::repaintChannelButtons() {
    for (SkinButton* button : channel_) button->update();
}

void EqPanel::repaintChannelButton(int channel) {
    if (channel >= 0 && channel < kChannels) channel_[size_t(channel)]->update();
}

void EqPanel::applyPeqMode() {
    for (int b = 0; b < kBands; ++b) {
        // With peqMode false, only each band's gain field, slider and bypass button stay usable.
        freq_[size_t(b)]->setEnabled(model_.peqMode);
        q_[size_t(b)]->setEnabled(model_.peqMode);
    }
    geqPeq_->update();
}

void EqPanel::selectChannel(int channel) {
    // The current channel must be set before refresh, which reads every band from
    // model_.currentChannel.
    model_.currentChannel = channel;
    repaintChannelButtons();
    refresh();
    emit channelSelected();
}

void EqPanel::onSliderMoved(int b, int position) {
    // The position becomes this band's gain code in the current channel and in each channel linked
    // to it.
    for (int c : linkedChannels(model_, model_.currentChannel)) model_.bandGain[c][b] = position;
    CEditFreqGain* gain = gain_[size_t(b)];
    gain->Refresh();
    repaintBypass(b);
    // Following keys and wheel notches step the same band.
    gain->takeFocus();
}

// Picks the channel whose gain decides. It is the current one when it is in any link group, and
// channel 0 in quad link modes 1..4 for channels 0..3. A bridged channel maps by its pair: pair 0
// gives 0, pair 1 gives 2, pair 2 gives 5. Any other case uses the current channel.
int EqPanel::bypassDecider() const {
    const int current = model_.currentChannel;
    for (int g = 0; g < kLinkGroups; ++g) {
        if (model_.linkGroupMask[g] & (1 << current)) return current;
    }
    if (model_.quadLinkMode >= 1 && model_.quadLinkMode <= 4 && current <= 3) return 0;
    if (isBridged(model_, current)) {
        const int pair = bridgePairOf(current);
        if (pair == 0) return 0;
        if (pair == 1) return 2;
        return 2 * pair + 1;
    }
    return current;
}

void EqPanel::onBypass(int b) {
    // One decision covers all linked channels. If the deciding channel's band is at kGainCodeFlat,
    // every linked channel gets its own saved gain back. Otherwise each saves its gain and goes
    // flat, so a second click restores it.
    const bool restore = model_.bandGain[bypassDecider()][b] == kGainCodeFlat;
    for (int c : linkedChannels(model_, model_.currentChannel)) {
        if (restore) {
            model_.bandGain[c][b] = model_.bandGainSaved[c][b];
        } else {
            model_.bandGainSaved[c][b] = model_.bandGain[c][b];
            model_.bandGain[c][b] = kGainCodeFlat;
        }
    }
    showGain(b);
    emit bandSelected(b);
}

void EqPanel::onBypassEq() {
    // The EQ counts as bypassed only when every band of every channel is flat. One non-flat band
    // anywhere makes this click save and flatten all channels; otherwise every band gets its saved
    // gain back.
    bool anyGain = false;
    for (const auto& channel : model_.bandGain) {
        for (int32_t gain : channel) anyGain = anyGain || gain != kGainCodeFlat;
    }
    for (int c = 0; c < kChannels; ++c) {
        for (int b = 0; b < kBands; ++b) {
            if (anyGain) {
                model_.bandGainSaved[c][b] = model_.bandGain[c][b];
                model_.bandGain[c][b] = kGainCodeFlat;
            } else {
                model_.bandGain[c][b] = model_.bandGainSaved[c][b];
            }
        }
    }
    refresh();
}

void EqPanel::onGeqPeq() {
    model_.peqMode = !model_.peqMode;
    applyPeqMode();
    emit peqModeChanged(model_.peqMode);
}

void EqPanel::onResetAll() {
    // Only a Yes answer emits resetAllConfirmed. The receiver does the model reset itself.
    if (ctx_.prompts.messageString(text::kResetAllQuestion, PromptButtons::YesNo) ==
        PromptAnswer::Yes) {
        emit resetAllConfirmed();
    }
}

void EqPanel::onResetEq() {
    if (ctx_.prompts.messageString(text::kResetEqQuestion, PromptButtons::YesNo) !=
        PromptAnswer::Yes) {
        return;
    }
    for (int c = 0; c < kChannels; ++c) {
        for (int b = 0; b < kBands; ++b) {
            // The saved gains are flattened too, so a later bypass restore brings back flat bands,
            // not the gains from before the reset.
            model_.bandGainSaved[c][b] = kGainCodeFlat;
            model_.bandGain[c][b] = kGainCodeFlat;
            model_.bandFreq[c][b] = DefaultBandFreqs[size_t(b)];
            model_.bandQ[c][b] = kDefaultQ;  // the stepping cursors stay where they were
        }
    }
    refresh();
}

}  // namespace vexo::ui
