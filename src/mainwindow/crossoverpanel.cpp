/*
 * Builds and drives the crossover controls of the main window: captions, four lists for the high-
 * and low-pass filter types and slopes, and two cutoff-frequency fields. A choice made in a list
 * is written straight into the ParameterModel field for every channel linked with the current one,
 * then announced through filterEdited. refresh() copies the current channel's values back into the
 * controls with their signals blocked.
 */
#include "mainwindow/crossoverpanel.h"

#include <QSignalBlocker>

#include "controls/controlids.h"
#include "controls/editcutfreq.h"
#include "controls/mycombobox.h"
#include "mainwindow/panelcontext.h"
#include "resources/str.h"
#include "resources/stringtable.h"

namespace vexo::ui {

CrossoverPanel::CrossoverPanel(const PanelContext& ctx)
    : QObject(ctx.window), ctx_(ctx), model_(ctx.model) {
    makeStaticText(ctx_, ids::kFilterTitle, str(text::kFilterTitle),
                   Qt::AlignLeft | Qt::AlignVCenter);
    makeStaticText(ctx_, ids::kHighpassLabel, str(text::kHighpass));
    makeStaticText(ctx_, ids::kLowpassLabel, str(text::kLowpass));
    makeStaticText(ctx_, ids::kFilterTypeLabel, str(text::kFilterType),
                   Qt::AlignLeft | Qt::AlignVCenter);
    makeStaticText(ctx_, ids::kFilterFreqLabel, str(text::kFilterFreq),
                   Qt::AlignLeft | Qt::AlignVCenter);
    makeStaticText(ctx_, ids::kFilterSlopeLabel, str(text::kFilterSlope),
                   Qt::AlignLeft | Qt::AlignVCenter);
    // The column captions read bright.
    setTextColour(ctx_.controls.find(ids::kHighpassLabel), colours::bright);
    setTextColour(ctx_.controls.find(ids::kLowpassLabel), colours::bright);

    // `field` points to a per-channel array in ParameterModel; `filter` is only passed on to
    // filterEdited.
    highPassType_ = makeList(ids::kHighPassType, false, &ParameterModel::highPassType, HighPass);
    lowPassType_ = makeList(ids::kLowPassType, false, &ParameterModel::lowPassType, LowPass);
    highPassSlope_ = makeList(ids::kHighPassSlope, true, &ParameterModel::highPassSlope, HighPass);
    lowPassSlope_ = makeList(ids::kLowPassSlope, true, &ParameterModel::lowPassSlope, LowPass);

    lowCut_ =
        ctx_.controls.add(ids::kLowCutField, new CEditCutFreq(model_, Cutoff::Low, ctx_.window));
    highCut_ =
        ctx_.controls.add(ids::kHighCutField, new CEditCutFreq(model_, Cutoff::High, ctx_.window));
    CEditCutFreq::pair(*lowCut_, *highCut_);
    for (CEditCutFreq* box : {lowCut_, highCut_}) {
        styleEditBox(box);
        // Text typed into a field is applied when the field loses focus.
        connect(box, &NumericEdit::focusLost, box, [box] { box->applyTypedText(); });
    }
    applySkin();
}

CMyComboBox* CrossoverPanel::makeList(int id, bool slope, Field field, Filter filter) {
    auto* list = ctx_.controls.add(id, new CMyComboBox(ctx_.window));
    if (slope) {
        // Entries 0..kSlopeOff are added in order, so a list index equals the stored slope value.
        for (int i = 0; i <= kSlopeOff; ++i) list->AddItem(str(text::kSlopeFirst + i));
    } else {
        list->AddItem(str(text::kButterworth));
        list->AddItem(str(text::kBessel));
    }
    // `activated` comes from the user only, never from a refresh.
    connect(list, &QComboBox::activated, this, [this, field, filter](int index) {
        // The same index goes to every channel linked with the current one.
        for (int c : linkedChannels(model_, model_.currentChannel)) (model_.*field)[c] = index;
        emit filterEdited(filter);
    });
    return list;
}

void CrossoverPanel::applySkin() {
    for (CMyComboBox* list : {highPassType_, lowPassType_, highPassSlope_, lowPassSlope_}) {
        list->UseMainWindowLook(ctx_.skin.bracket);
    }
}

void CrossoverPanel::showIndex(CMyComboBox* list, int index) {
    // Blocks all of the list's signals while the model's value is shown, so a refresh emits
    // nothing.
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(index);
}

void CrossoverPanel::refresh() {
    const int c = model_.currentChannel;
    highCut_->Refresh();
    showIndex(lowPassType_, model_.lowPassType[c]);
    showIndex(lowPassSlope_, model_.lowPassSlope[c]);
    lowCut_->Refresh();
    showIndex(highPassType_, model_.highPassType[c]);
    showIndex(highPassSlope_, model_.highPassSlope[c]);
}

}  // namespace vexo::ui
