#include "controls/numericedit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vexo::ui {

namespace {

// One notch of a classic mouse wheel; finer (high-resolution) deltas are not steps.
constexpr int kWheelNotch = 120;

int navigationKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left:
            return kKeyLeft;
        case Qt::Key_Right:
            return kKeyRight;
        case Qt::Key_PageUp:
            return kKeyPageUp;
        case Qt::Key_PageDown:
            return kKeyPageDown;
        default:
            return 0;
    }
}

bool isEnter(int qtKey) { return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter; }

}  // namespace

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {}

void NumericEdit::takeFocus() {
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

std::string NumericEdit::typedText() const { return toParseText(text().toStdU16String()); }

void NumericEdit::showText(const std::string& text) { setText(QString::fromStdString(text)); }

void NumericEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QLineEdit::mousePressEvent(event);  // leaves the caret alone; the context menu follows
        return;
    }
    // The left click focuses and selects all; no other button may move the caret either.
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        selectAll();
    }
    event->accept();
}

void NumericEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like the first, not a word selection.
    mousePressEvent(event);
}

void NumericEdit::mouseMoveEvent(QMouseEvent* event) {
    // The line edit never saw the press, so a move with a button held must not select.
    event->accept();
}

void NumericEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // Neither a selection copy nor a middle-button paste at a mouse-placed caret.
    event->accept();
}

void NumericEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        step(key == Qt::Key_Up ? Step::Up : Step::Down, StepSource::Key);
        event->accept();
        return;
    }
    if (isEnter(key)) {
        enterPressed();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (const int nav = navigationKeyOf(key); nav != 0) {
        navigationKey(nav);
        QLineEdit::keyPressEvent(event);
        event->accept();  // the key was the box's; it does not travel on to the parent
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumericEdit::keyReleaseEvent(QKeyEvent* event) {
    // An auto-repeated key reports releases in between its presses; only the real release
    // counts.
    if (!event->isAutoRepeat()) {
        const int key = event->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            selectAll();
            stepKeyReleased();
        } else if (isEnter(key)) {
            enterReleased();
        }
    }
    QLineEdit::keyReleaseEvent(event);
}

void NumericEdit::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (hasFocus() && delta.x() == 0 && (delta.y() == kWheelNotch || delta.y() == -kWheelNotch)) {
        step(delta.y() > 0 ? Step::Up : Step::Down, StepSource::Wheel);
        event->accept();
        return;
    }
    event->ignore();
}

void NumericEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        emit focusGained();
    }
}

void NumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        emit focusLost();
    }
}

}  // namespace vexo::ui
