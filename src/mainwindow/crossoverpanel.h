#pragma once

#include <QObject>

#include "mainwindow/panelcontext.h"

namespace vexo::ui {

class CEditCutFreq;
class CMyComboBox;

// The high-pass (left) and low-pass (right) filters of the current channel: a type list, a
// cutoff field and a slope list each. The list index is the stored value. Edits go to every
// channel linked to the current one; nothing ties the two cutoffs together.
class CrossoverPanel : public QObject {
    Q_OBJECT

  public:
    // Which filter: the graph's marker numbers (0 high-pass, 1 low-pass).
    enum Filter { HighPass = 0, LowPass = 1 };

    explicit CrossoverPanel(const PanelContext& ctx);

    // Shows the current channel's filters: high cut, low-pass type, low-pass slope, low cut,
    // high-pass type, high-pass slope, in that order.
    void refresh();
    // The lists' font and face height for the bracket.
    void applySkin();

  signals:
    // A type or slope list was changed by the user: the graph takes every channel's filters,
    // selects this filter's marker and redraws.
    void filterEdited(int filter);

  private:
    using Field = PerChannel<int32_t> ParameterModel::*;
    // A list that stores its index into `field` of the current and linked channels.
    CMyComboBox* makeList(int id, bool slope, Field field, Filter filter);
    void showIndex(CMyComboBox* list, int index);

    PanelContext ctx_;
    ParameterModel& model_;
    CMyComboBox* highPassType_;
    CMyComboBox* lowPassType_;
    CMyComboBox* highPassSlope_;
    CMyComboBox* lowPassSlope_;
    CEditCutFreq* lowCut_;
    CEditCutFreq* highCut_;
};

}  // namespace vexo::ui
