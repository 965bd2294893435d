/*
 * Builds and keeps up the routing matrix: for each output channel a row of skin buttons, one per
 * input bit, each with a static label, plus the input source list and the high-level mix switch.
 * Buttons draw from the shared ParameterModel through look functions, so a mask change only needs
 * a repaint. relabelForModel and showSource rename the labels. colourLabels then brightens those
 * whose input belongs to model_.inputSource, as inputBelongsToSource decides.
 */
#include "mainwindow/routingpanel.h"

#include <QLabel>
#include <QSignalBlocker>

#include "controls/controlids.h"
#include "controls/mainlayout.h"
#include "controls/mycombobox.h"
#include "mainwindow/skinbutton.h"
#include "protocol/statusupdate.h"
#include "resources/str.h"

namespace vexo::ui {

namespace {

// Label string ids of the routing inputs by bit: the long set, and the short set the
// twelve-channel processor uses.
constexpr std::array<int, kInputs> kLongLabel = {187, 188, 189, 190, 191, 192, 193, 194,
                                                 195, 196, 197, 198, 216, 217, 222, 223};
// Entries 6, 7, 14 and 15 hold the same ids in both sets, which is why relabelForModel rewrites
// only the other twelve bits.
constexpr std::array<int, kInputs> kShortLabel = {233, 234, 235, 236, 237, 238, 193, 194,
                                                  241, 242, 243, 244, 239, 240, 222, 223};
constexpr int kUsbLeft = 246;
constexpr int kUsbRight = 247;
// Source codes as kept in model_.inputSource; with either one selected, inputs 10 and 11 take that
// source's labels.
constexpr int kSourceUsb = 9;
constexpr int kSourceBluetooth = 3;

// The source list's entries and the codes they select.
constexpr std::array<int, 4> kSourceItems = {129, 130, 131, 133};
// Parallel to kSourceItems: list entry 3 selects code 5, and no entry selects USB (9).
constexpr std::array<int, 4> kSourceCodes = {1, 2, 3, 5};

}  // namespace

// Any code not listed gives false, so with an unknown source every label is dim. Example: bit 12
// belongs to source 1, bit 10 to both 3 and 9.
bool inputBelongsToSource(int bit, int source) {
    switch (source) {
        case 1:
            return bit <= 5 || bit == 12 || bit == 13;
        case 2:
            return bit == 6 || bit == 7 || bit == 14 || bit == 15;
        case 5:
            return bit == 8 || bit == 9;
        case 3:
        case 9:
            return bit == 10 || bit == 11;
        default:
            return false;
    }
}

// Each look and click lambda captures this and reads model_ when it runs, so a button shows the
// mask at paint time; ctx_ is a copy whose references still reach the window's model, registry and
// skin.
RoutingPanel::RoutingPanel(const PanelContext& ctx, std::function<void()> sendSource)
    : QObject(ctx.window), ctx_(ctx), model_(ctx.model), sendSource_(std::move(sendSource)) {
    for (int c = 0; c < kChannels; ++c) {
        for (int bit = 0; bit < kInputs; ++bit) {
            const int id = ids::kRoutingButton[size_t(c)][size_t(bit)];
            auto* button = ctx_.controls.add(id, new SkinButton(id, ctx_.window));
            button->setLook([this, c, bit](bool) {
                return routingButtonLook(model_, c, bit, ctx_.skin.bracket);
            });
            connect(button, &QAbstractButton::clicked, this,
                    [this, c, bit] { toggleRoute(c, bit); });
            button_[size_t(c)][size_t(bit)] = button;
            label_[size_t(c)][size_t(bit)] =
                makeStaticText(ctx_, ids::routingLabel(c, bit), str(kLongLabel[size_t(bit)]),
                               Qt::AlignLeft | Qt::AlignVCenter);
        }
    }

    makeStaticText(ctx_, ids::kSourceCaption, str(140), Qt::AlignRight | Qt::AlignVCenter);
    sourceList_ = ctx_.controls.add(ids::kSourceList, new CMyComboBox(ctx_.window));
    for (int item : kSourceItems) sourceList_->AddItem(str(item));
    connect(sourceList_, &QComboBox::activated, this, [this](int entry) {
        // An entry index outside the code table, such as -1, changes neither the model nor sends
        // anything.
        if (entry < 0 || entry >= int(kSourceCodes.size())) return;
        model_.inputSource = kSourceCodes[size_t(entry)];
        if (sendSource_) sendSource_();
    });

    makeStaticText(ctx_, ids::kMixCaption, str(177), Qt::AlignRight | Qt::AlignVCenter);
    mixSwitch_ = ctx_.controls.add(ids::kMixSwitch, new SkinButton(ids::kMixSwitch, ctx_.window));
    mixSwitch_->setLook([this](bool) { return mixSwitchLook(model_, ctx_.skin.bracket); });
    connect(mixSwitch_, &QAbstractButton::clicked, this, [this] {
        if (model_.inputSource == 1) return;  // the mix is part of the High Level source
        model_.highLevelMixOn = !model_.highLevelMixOn;
        mixSwitch_->update();
    });
    // Labels, colours and the list selection follow the model's source before the panel is first
    // shown.
    showSource(model_.inputSource);
    applySkin();
}

void RoutingPanel::applySkin() { sourceList_->UseMainWindowLook(ctx_.skin.bracket); }

void RoutingPanel::setLabel(int channel, int bit, int stringId) {
    label_[size_t(channel)][size_t(bit)]->setText(str(stringId));
}

void RoutingPanel::setBluetoothLabels(int leftId, int rightId) {
    for (int c = 0; c < kChannels; ++c) {
        setLabel(c, 10, leftId);
        setLabel(c, 11, rightId);
    }
}

void RoutingPanel::relabelForModel(bool modelChanged) {
    const int source = model_.inputSource;
    const bool twelve = model_.deviceModel == 2;
    if (modelChanged) {
        for (int c = 0; c < kChannels; ++c) {
            for (int bit : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}) {
                setLabel(c, bit, twelve ? kShortLabel[size_t(bit)] : kLongLabel[size_t(bit)]);
            }
        }
        // After a model change, USB still overrides inputs 10 and 11; with Bluetooth the chosen
        // set has already given them that source's ids.
        if (source == kSourceUsb) setBluetoothLabels(kUsbLeft, kUsbRight);
    } else if (source == kSourceUsb) {
        setBluetoothLabels(kUsbLeft, kUsbRight);
    } else if (source == kSourceBluetooth) {
        // Without a model change only inputs 10 and 11 are touched, and Bluetooth takes the short
        // set's ids whatever the model.
        setBluetoothLabels(kShortLabel[10], kShortLabel[11]);
    }
    colourLabels();
}

void RoutingPanel::showSource(int source) {
    if (source == kSourceUsb) {
        setBluetoothLabels(kUsbLeft, kUsbRight);
    } else if (source == kSourceBluetooth) {
        const auto& set = model_.deviceModel == 2 ? kShortLabel : kLongLabel;
        setBluetoothLabels(set[10], set[11]);
    }
    colourLabels();
    {
        // The list's signals are blocked while the selection is set from code, so showing a source
        // is not taken as a user choice.
        const QSignalBlocker quiet(sourceList_);
        sourceList_->setCurrentIndex(sourceListEntry(source));  // no entry for USB: none shown
    }
    mixSwitch_->update();
}

void RoutingPanel::colourLabels() {
    const int source = model_.inputSource;
    for (int c = 0; c < kChannels; ++c) {
        for (int bit = 0; bit < kInputs; ++bit) {
            setTextColour(label_[size_t(c)][size_t(bit)],
                          inputBelongsToSource(bit, source) ? colours::bright : colours::dim);
        }
    }
}

void RoutingPanel::applyModelLayout(int channelsShown) {
    const int model = model_.deviceModel;
    const std::array<int, kInputs> rows = routingRows(model, model_.aux34Absent);
    const bool sixOrTen = model == 0 || model == 5;
    for (int c = 0; c < kChannels; ++c) {
        for (int bit = 0; bit < kInputs; ++bit) {
            // A channel at or past channelsShown is hidden whole; on models 0 and 5 a shown
            // channel also hides every input whose row is negative.
            const bool shown = c < channelsShown && (!sixOrTen || rows[size_t(bit)] >= 0);
            button_[size_t(c)][size_t(bit)]->setVisible(shown);
            label_[size_t(c)][size_t(bit)]->setVisible(shown);
        }
    }
}

void RoutingPanel::repaintChannel(int channel) {
    for (SkinButton* button : button_[size_t(channel)]) button->update();
}

void RoutingPanel::repaintAll() {
    for (int c = 0; c < kChannels; ++c) repaintChannel(c);
    mixSwitch_->update();
}

void RoutingPanel::toggleRoute(int channel, int bit) {
    // The new state comes from the clicked channel alone: with bit 3 (mask 0x8) clear there, both
    // it and its bridge partner get the bit set, so the pair ends up equal rather than each
    // flipping.
    const uint32_t mask = 1u << bit;
    const bool on = (model_.routingMask[channel] & mask) == 0;
    auto apply = [&](int c) {
        model_.routingMask[c] =
            on ? (model_.routingMask[c] | mask) : (model_.routingMask[c] & ~mask);
        button_[size_t(c)][size_t(bit)]->update();
    };
    apply(channel);
    if (isBridged(model_, channel)) apply(bridgePartner(channel));
}

}  // namespace vexo::ui
