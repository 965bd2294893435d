/*
 * A box that holds no value: step() maps the direction to kKeyUp or kKeyDown in stepped, and Enter
 * or a non-popup focus loss emits applyText(0, 0).
 */
#include "controls/editvol.h"

#include <QFocusEvent>

namespace vexo::ui {

CEditVol::CEditVol(QWidget* parent) : NumericEdit(parent) {}

void CEditVol::step(Step direction, StepSource) {
    emit stepped(direction == Step::Up ? kKeyUp : kKeyDown, 0);
}

void CEditVol::enterPressed() { emit applyText(0, 0); }

void CEditVol::focusOutEvent(QFocusEvent* event) {
    NumericEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) emit applyText(0, 0);
}

}  // namespace vexo::ui
