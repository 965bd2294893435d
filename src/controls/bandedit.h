#pragma once

#include <QPointer>
#include <array>

#include "controls/numericedit.h"
#include "model/parametermodel.h"

namespace vexo::ui {

// The rows of the EQ band grid, top to bottom.
enum class BandRow { Gain = 0, Freq = 1, Q = 2 };

// How the band boxes find each other: three rows (gain, frequency, Q) of 31 boxes. The owner
// creates one grid, gives it to every band box it builds, and keeps it alive longer than the
// boxes. A box that is destroyed simply drops out.
class BandGrid {
  public:
    void add(BandRow row, int band, NumericEdit* box);
    // The box at (row, band), or nullptr when none is registered there.
    NumericEdit* box(BandRow row, int band) const;
    // Where `key` leads from (row, band): Right / Left move to the next / previous band
    // (band 31 wraps to band 1 and back), Page Down / Page Up to the row below / above
    // (gain -> frequency -> Q -> gain). nullptr for any other key or an empty cell.
    NumericEdit* neighbour(BandRow row, int band, int key) const;

  private:
    std::array<std::array<QPointer<NumericEdit>, kBands>, 3> boxes_;
};

// What the three band kinds share: the model, the band, the grid and the navigation, which
// gives the focus directly to the neighbouring box.
class BandEdit : public NumericEdit {
    Q_OBJECT

  public:
    int band() const { return band_; }
    BandRow row() const { return row_; }

  protected:
    // band 0..30. The box registers itself in `grid` when one is given.
    BandEdit(ParameterModel& model, int band, BandRow row, BandGrid* grid, QWidget* parent);

    void navigationKey(int key) override;

    int current() const { return model_.currentChannel; }
    ChannelSet linked() const { return linkedChannels(model_, model_.currentChannel); }

    ParameterModel& model_;

  private:
    int band_;
    BandRow row_;
    BandGrid* grid_;
};

}  // namespace vexo::ui
