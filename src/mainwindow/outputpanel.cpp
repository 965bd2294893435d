/*
 * Builds and drives the output side: a strip of controls per channel, the master volume controls
 * and the delay unit button. It also builds bridge buttons, which start disabled, and bridge and
 * quad-link selectors, which start at their first item. Handlers write ParameterModel, through
 * setChannelAtten, setMasterAtten or its fields directly, for the channel and every channel
 * linkedChannels returns, then refresh each affected strip from the model. Refresh paths block
 * slider signals, so only user moves of a fader reach the model. The overlay buttons alone read
 * panel state: the mask that setOverlayMask stores.
 */
#include "mainwindow/outputpanel.h"

#include <QLabel>
#include <QSignalBlocker>

#include "controls/controlids.h"
#include "controls/editdelay.h"
#include "controls/editgain.h"
#include "controls/editsystemvol.h"
#include "controls/mainlayout.h"
#include "controls/mycombobox.h"
#include "controls/newsliderctrl.h"
#include "mainwindow/skinbutton.h"
#include "resources/str.h"
#include "resources/stringtable.h"

namespace vexo::ui {

namespace {

// Fader pictures by bracket; the faders share the band sliders' thumb strip.
constexpr std::array<int, 5> kFaderTrack = {197, 216, 217, 674, 218};
// Indexed by bracket minus one like kFaderTrack, so the bracket must lie in 1..5.
constexpr std::array<int, 5> kThumb = {282, 352, 353, 603, 354};

// The state words of the mute buttons, the same in both languages.
QString mutedText() { return str(text::kMuted); }
// onMute and onMasterMute compare a mute button's caption with this word to decide which way a
// click goes. The caption must therefore stay in step with the model.
QString soundingText() { return str(text::kSounding); }

}  // namespace

OutputPanel::OutputPanel(const PanelContext& ctx)
    : QObject(ctx.window), ctx_(ctx), model_(ctx.model) {
    // applySkin runs last because it walks fader_ and masterFader_, which the build steps fill.
    for (int c = 0; c < kChannels; ++c) buildStrip(c);
    buildMaster();
    buildHiddenTies();
    applySkin();
}

void OutputPanel::buildStrip(int c) {
    QWidget* window = ctx_.window;
    const size_t i = size_t(c);

    auto* fader = ctx_.controls.add(ids::kGainSlider[i], new CNewSliderCtrl(Qt::Vertical, window));
    // A fader position is the attenuation value itself. Position kAttenOff is what refreshStrip
    // shows as muted.
    fader->setRange(0, kAttenOff);
    fader->setSingleStep(1);
    fader->setPageStep(0);
    fader->setFocusPolicy(Qt::NoFocus);
    connect(fader, &QAbstractSlider::valueChanged, this,
            [this, c](int position) { onFaderMoved(c, position); });

    auto* atten = ctx_.controls.add(ids::kAttenField[i], new CEditGain(model_, c, 0, window));
    styleEditBox(atten);
    // The typed text is applied, then the strips of this channel and each linked channel are
    // redrawn from the model.
    connect(atten, &NumericEdit::focusLost, this, [this, atten, c] {
        atten->applyTypedText();
        for (int linked : linkedChannels(model_, c)) refreshStrip(linked);
    });
    // A step carries its channel number. The strips of that channel and its linked channels are
    // redrawn.
    connect(atten, &NumericEdit::stepped, this, [this](int channel, int) {
        for (int linked : linkedChannels(model_, channel)) refreshStrip(linked);
    });
    // Left and Right move the focus to the neighbouring channel's field of the same kind, as
    // moveFocus works it out.
    connect(atten, &NumericEdit::focusNeighbour, this,
            [this, atten](int key) { moveFocus(atten, key); });

    auto* mute =
        ctx_.controls.add(ids::kMuteButton[i], new SkinButton(ids::kMuteButton[i], window));
    mute->setText(soundingText());
    mute->setLook([this, c](bool) { return muteButtonLook(model_, c, ctx_.skin.bracket); });
    connect(mute, &QAbstractButton::clicked, this, [this, c] { onMute(c); });

    auto* phase =
        ctx_.controls.add(ids::kPhaseButton[i], new SkinButton(ids::kPhaseButton[i], window));
    phase->setText(str(123));
    phase->setLook([this, c](bool) { return phaseButtonLook(model_, c, ctx_.skin.dpiX); });
    connect(phase, &QAbstractButton::clicked, this, [this, c] { onPhase(c); });

    auto* delay = ctx_.controls.add(ids::kDelayField[i], new CEditDelay(model_, c, window));
    styleEditBox(delay);
    connect(delay, &NumericEdit::focusLost, this, [this, c] { onDelayTyped(c); });
    // Every value change of a delay field goes to followBridgedDelay, which keeps the first
    // bridged pair's two delay fields equal.
    connect(delay, &NumericEdit::delayChanged, this, &OutputPanel::followBridgedDelay);
    connect(delay, &NumericEdit::focusNeighbour, this,
            [this, delay](int key) { moveFocus(delay, key); });

    auto* link =
        ctx_.controls.add(ids::kLinkButton[i], new SkinButton(ids::kLinkButton[i], window));
    link->setLook([this, c](bool) { return linkButtonLook(model_, c, ctx_.skin.dpiX); });

    auto* overlay =
        ctx_.controls.add(ids::kOverlayButton[i], new SkinButton(ids::kOverlayButton[i], window));
    // The look reads overlayMask_ rather than the model, so setOverlayMask has to repaint these
    // buttons itself.
    overlay->setLook(
        [this, c](bool) { return overlayButtonLook(overlayMask_, c, ctx_.skin.bracket); });
    connect(overlay, &QAbstractButton::clicked, this, [this, c] { emit overlayToggled(c); });

    fader_[i] = fader;
    atten_[i] = atten;
    mute_[i] = mute;
    phase_[i] = phase;
    delay_[i] = delay;
    link_[i] = link;
    overlay_[i] = overlay;
}

void OutputPanel::buildMaster() {
    QWidget* window = ctx_.window;
    setTextColour(makeStaticText(ctx_, ids::kMasterLabel, str(text::kVolumeLabel),
                                 Qt::AlignLeft | Qt::AlignVCenter),
                  colours::bright);
    masterFader_ = ctx_.controls.add(ids::kMasterSlider, new CNewSliderCtrl(Qt::Vertical, window));
    masterFader_->setRange(0, kAttenOff);
    masterFader_->setSingleStep(1);
    masterFader_->setPageStep(0);
    masterFader_->setFocusPolicy(Qt::NoFocus);
    connect(masterFader_, &QAbstractSlider::valueChanged, this, &OutputPanel::onMasterMoved);

    masterMute_ = ctx_.controls.add(ids::kMasterMute, new SkinButton(ids::kMasterMute, window));
    masterMute_->setText(soundingText());
    masterMute_->setLook(
        [this](bool) { return muteButtonLook(model_, kMasterMuteChannel, ctx_.skin.bracket); });
    connect(masterMute_, &QAbstractButton::clicked, this, &OutputPanel::onMasterMute);

    masterField_ = ctx_.controls.add(ids::kMasterField, new CEditSystemVol(model_, window));
    styleEditBox(masterField_);
    // The master field is handed the fader and the mute button. Each model write by the field
    // repaints the mute button.
    masterField_->setSlider(masterFader_);
    masterField_->setMuteButton(masterMute_);
    connect(masterField_, &NumericEdit::focusLost, masterField_,
            [this] { masterField_->applyTypedText(); });
    connect(masterField_, &NumericEdit::modelWritten, masterMute_, qOverload<>(&QWidget::update));

    delayUnit_ = ctx_.controls.add(ids::kDelayUnit, new SkinButton(ids::kDelayUnit, window));
    delayUnit_->setLook([this](bool pressed) {
        return commandButtonLook(model_, ids::kDelayUnit, pressed, ctx_.skin.dpiX);
    });
    connect(delayUnit_, &QAbstractButton::clicked, this, &OutputPanel::onDelayUnit);
}

void OutputPanel::buildHiddenTies() {
    QWidget* window = ctx_.window;
    for (int p = 0; p < kBridgePairs; ++p) {
        const int id = ids::kBridgeButton[size_t(p)];
        auto* bridge = ctx_.controls.add(id, new SkinButton(id, window));
        bridge->setText(str(text::kBridgeCaptionFirst + p));
        bridge->setEnabled(false);
        // The look is told whether the button is disabled. Every bridge button is created
        // disabled.
        bridge->setLook([this, p, bridge](bool) {
            return bridgeButtonLook(model_, p, !bridge->isEnabled(), ctx_.skin.bracket);
        });
    }
    // Bridge selectors of pairs 1..4: "     OFF" and the two bases of the pair.
    constexpr std::array<std::array<int, 3>, 4> kSelectorItems = {
        {{102, 103, 104}, {102, 105, 106}, {102, 107, 108}, {102, 169, 170}}};
    for (size_t p = 0; p < ids::kBridgeSelector.size(); ++p) {
        auto* selector = ctx_.controls.add(ids::kBridgeSelector[p], new CMyComboBox(window));
        for (int item : kSelectorItems[p]) selector->AddItem(str(item));
        selector->setCurrentIndex(0);
    }
    auto* quad = ctx_.controls.add(ids::kQuadLinkSelector, new CMyComboBox(window));
    for (int item : {102, 103, 104, 105, 106}) quad->AddItem(str(item));
    quad->setCurrentIndex(0);
}

void OutputPanel::applySkin() {
    // Bracket 1 takes the first entries. The master fader uses the same pictures as the channel
    // faders.
    const size_t b = size_t(ctx_.skin.bracket - 1);
    const QSize thumb = face::bandThumbFrame(ctx_.skin.bracket);
    for (CNewSliderCtrl* fader : fader_) {
        fader->SetTrackBitmaps(kFaderTrack[b], kFaderTrack[b]);
        fader->SetThumbBitmap(kThumb[b], thumb.width(), thumb.height());
    }
    masterFader_->SetTrackBitmaps(kFaderTrack[b], kFaderTrack[b]);
    masterFader_->SetThumbBitmap(kThumb[b], thumb.width(), thumb.height());
}

void OutputPanel::refreshStrip(int c) {
    const size_t i = size_t(c);
    {
        // Blocking keeps setValue from reaching onFaderMoved. Otherwise it would write the value
        // back to every linked channel and move the focus.
        const QSignalBlocker quiet(fader_[i]);
        fader_[i]->setValue(model_.channelAtten[c]);
    }
    atten_[i]->Refresh();
    // The caption comes from the model: it reads muted exactly when the attenuation equals
    // kAttenOff.
    mute_[i]->setText(model_.channelAtten[c] == kAttenOff ? mutedText() : soundingText());
    mute_[i]->update();
}

void OutputPanel::refreshDelay(int c) { delay_[size_t(c)]->Refresh(); }

void OutputPanel::refreshMaster() {
    masterField_->Refresh();
    masterMute_->update();
}

void OutputPanel::repaintButtons() {
    for (int c = 0; c < kChannels; ++c) {
        const size_t i = size_t(c);
        // The phase caption follows the channel's bit in phaseInvertMask, which lets onPhase read
        // the current state back from the caption.
        phase_[i]->setText(str(model_.phaseInvertMask & (1 << c) ? 124 : 123));
        phase_[i]->update();
        link_[i]->update();
        overlay_[i]->update();
    }
}

void OutputPanel::refresh() {
    for (int c = 0; c < kChannels; ++c) {
        refreshStrip(c);
        refreshDelay(c);
    }
    refreshMaster();
    repaintButtons();
    delayUnit_->update();
}

void OutputPanel::setOverlayMask(uint32_t mask) {
    overlayMask_ = mask;
    for (SkinButton* overlay : overlay_) overlay->update();
}

// Only a field from delay_ or atten_ moves the focus. A key other than Left or Right, or any other
// widget, leaves the focus where it is. The target wraps over the model's channel count: with 8,
// Right from channel 7 gives (7+1+8)%8 = 0 and Left from channel 0 gives (0-1+8)%8 = 7.
void OutputPanel::moveFocus(QWidget* from, int key) {
    const int count = channelCount(model_.deviceModel);
    for (int c = 0; c < kChannels; ++c) {
        const bool isDelay = from == delay_[size_t(c)];
        if (!isDelay && from != atten_[size_t(c)]) continue;
        const int step = key == kKeyLeft ? -1 : key == kKeyRight ? 1 : 0;
        if (step == 0) return;
        const int target = ((c % count) + step + count) % count;
        NumericEdit* box = isDelay ? static_cast<NumericEdit*>(delay_[size_t(target)])
                                   : static_cast<NumericEdit*>(atten_[size_t(target)]);
        box->takeFocus();
        return;
    }
}

void OutputPanel::onFaderMoved(int c, int position) {
    // Each linked channel gets the attenuation and a redrawn strip. The focus then goes to this
    // channel's field so that keys step it next.
    for (int linked : linkedChannels(model_, c)) {
        setChannelAtten(model_, linked, position);
        refreshStrip(linked);
    }
    atten_[size_t(c)]->takeFocus();
}

void OutputPanel::onMute(int c) {
    // The caption sets the direction. A sounding caption means mute: each linked channel saves its
    // attenuation and goes to kAttenOff. Any other caption restores each linked channel's own
    // saved value.
    const bool muting = mute_[size_t(c)]->text() == soundingText();
    for (int linked : linkedChannels(model_, c)) {
        if (muting) {
            model_.channelAttenSaved[linked] = model_.channelAtten[linked];
            setChannelAtten(model_, linked, kAttenOff);
        } else {
            setChannelAtten(model_, linked, model_.channelAttenSaved[linked]);
        }
        refreshStrip(linked);
    }
}

void OutputPanel::onPhase(int c) {
    // A caption equal to the one the button is built with sets the bit; any other caption clears
    // it. A bridged channel's partner gets the same bit.
    const bool invert = phase_[size_t(c)]->text() == str(123);
    auto apply = [&](int channel) {
        if (invert) {
            model_.phaseInvertMask |= 1 << channel;
        } else {
            model_.phaseInvertMask &= ~(1 << channel);
        }
    };
    apply(c);
    if (isBridged(model_, c)) apply(bridgePartner(c));
    repaintButtons();
}

void OutputPanel::onDelayTyped(int c) {
    // Nothing follows when the typed text is not applied. When the channel is bridged and the
    // partner's delay differs, the partner's field is set to this channel's delay.
    if (!delay_[size_t(c)]->applyTypedText()) return;
    const int partner = bridgePartner(c);
    if (isBridged(model_, c) && model_.channelDelay[partner] != model_.channelDelay[c]) {
        delay_[size_t(partner)]->SetValue(model_.channelDelay[c]);
    }
}

void OutputPanel::followBridgedDelay() {
    for (int p = 0; p < kBridgePairs; ++p) {
        // Only bridgeMode 1 counts here. The field holding the focus wins; when neither field has
        // it, the pair stays unequal.
        if (model_.bridgeMode[p] != 1) continue;
        CEditDelay* first = delay_[size_t(2 * p)];
        CEditDelay* second = delay_[size_t(2 * p + 1)];
        if (first->Value() != second->Value()) {
            if (first->hasFocus()) {
                second->SetValue(first->Value());
            } else if (second->hasFocus()) {
                first->SetValue(second->Value());
            }
        }
        return;  // only the first bridged pair is examined
    }
}

void OutputPanel::onDelayUnit() {
    // After the unit flag flips, each delay field is refreshed so it shows its value in the new
    // unit.
    model_.delayInCm = !model_.delayInCm;
    for (CEditDelay* delay : delay_) delay->Refresh();
    delayUnit_->update();
}

void OutputPanel::onMasterMoved(int position) {
    // The master attenuation goes through setMasterAtten. The field then shows it and takes the
    // focus for the keys that follow.
    setMasterAtten(model_, position);
    masterField_->Refresh();
    masterField_->takeFocus();
    masterMute_->update();
}

void OutputPanel::onMasterMute() {
    // As with a channel mute, the caption decides. While it reads the sounding word, the current
    // attenuation is saved and kAttenOff is set; otherwise the saved value returns.
    if (masterMute_->text() == soundingText()) {
        model_.masterAttenSaved = model_.masterAtten;
        setMasterAtten(model_, kAttenOff);
    } else {
        setMasterAtten(model_, model_.masterAttenSaved);
    }
    refreshMaster();
}

}  // namespace vexo::ui
