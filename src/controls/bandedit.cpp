/*
 * Lets the EQ band boxes move focus between each other with arrow and page keys. BandGrid holds a
 * three-row table of weak pointers filled by each BandEdit at construction; navigationKey asks the
 * grid for the neighbour in the key's direction and gives it focus. Because the table holds
 * QPointer, a destroyed box reads as an empty cell.
 */
#include "controls/bandedit.h"

namespace vexo::ui {

namespace {

constexpr int kRows = 3;

// Keeps every index into boxes_ in range; out-of-range registrations are ignored and lookups
// return nullptr.
bool inGrid(BandRow row, int band) {
    const int r = int(row);
    return r >= 0 && r < kRows && band >= 0 && band < kBands;
}

}  // namespace

void BandGrid::add(BandRow row, int band, NumericEdit* box) {
    if (inGrid(row, band)) {
        boxes_[size_t(row)][size_t(band)] = box;
    }
}

NumericEdit* BandGrid::box(BandRow row, int band) const {
    if (!inGrid(row, band)) return nullptr;
    // data() on a QPointer gives nullptr once the box has been destroyed.
    return boxes_[size_t(row)][size_t(band)].data();
}

NumericEdit* BandGrid::neighbour(BandRow row, int band, int key) const {
    int r = int(row);
    switch (key) {
        case kKeyRight:
            band = (band + 1) % kBands;
            break;
        case kKeyLeft:
            // Adding kBands first keeps the operand non-negative, since % of a negative number
            // stays negative in C++; band 0 with Left gives kBands - 1.
            band = (band + kBands - 1) % kBands;
            break;
        case kKeyPageDown:
            r = (r + 1) % kRows;
            break;
        case kKeyPageUp:
            // Same wrap for rows: Page Up from the gain row (0) gives (0 + 3 - 1) % 3 = 2, the Q
            // row.
            r = (r + kRows - 1) % kRows;
            break;
        default:
            return nullptr;
    }
    return box(BandRow(r), band);
}

BandEdit::BandEdit(ParameterModel& model, int band, BandRow row, BandGrid* grid, QWidget* parent)
    : NumericEdit(parent), model_(model), band_(band), row_(row), grid_(grid) {
    Q_ASSERT(band >= 0 && band < kBands);
    if (grid_ != nullptr) {
        grid_->add(row_, band_, this);
    }
}

void BandEdit::navigationKey(int key) {
    if (grid_ == nullptr) return;
    if (NumericEdit* target = grid_->neighbour(row_, band_, key)) {
        // Nothing happens when the neighbouring cell is empty.
        target->takeFocus();
    }
}

}  // namespace vexo::ui
