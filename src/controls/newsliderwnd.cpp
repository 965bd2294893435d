/*
 * Paints the current frame of its strip, and switches frames on left press and release. It also
 * re-sends presses, moves and releases to the owning slider through thumbMouseEvent, with
 * positions mapped into the slider's coordinates. Press and release are forwarded for the left
 * button only, while moves are forwarded whatever buttons are held.
 */
#include "controls/newsliderwnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/newsliderctrl.h"

namespace vexo::ui {

CNewSliderWnd::CNewSliderWnd(CNewSliderCtrl* slider) : QWidget(slider), slider_(slider) {
    setFocusPolicy(Qt::NoFocus);  // a click on the thumb focuses the slider beneath
}

void CNewSliderWnd::setStrip(const CNewSliderItem& strip) {
    strip_ = strip;
    // The window is exactly one frame in size, which thumbRect uses as the picture's size.
    resize(strip_.frameSize());
    update();
}

void CNewSliderWnd::showFrame(int index) {
    // Showing the frame already shown causes no repaint.
    if (frameIndex_ == index) return;
    frameIndex_ = index;
    update();
}

void CNewSliderWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    strip_.drawFrame(painter, frameIndex_, QPoint(0, 0));
}

void CNewSliderWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Example: a 3-frame strip shows frame 2 while pressed; a 2-frame strip shows frame 0 on
        // press and frame 1 on release.
        showFrame(strip_.frameCount() >= 3 ? 2 : 0);
        forward(event, QEvent::MouseButtonPress);
    }
    // The event is accepted even for other buttons, so it never travels on to the slider by
    // itself.
    event->accept();
}

void CNewSliderWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press for the slider too.
    mousePressEvent(event);
}

void CNewSliderWnd::mouseMoveEvent(QMouseEvent* event) {
    forward(event, QEvent::MouseMove);
    event->accept();
}

void CNewSliderWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        showFrame(strip_.frameCount() > 1 ? 1 : 0);
        forward(event, QEvent::MouseButtonRelease);
    }
    event->accept();
}

void CNewSliderWnd::forward(QMouseEvent* event, QEvent::Type type) {
    if (!forwardMouse_ || slider_ == nullptr) return;
    // mapToParent gives slider coordinates because the thumb is a direct child of the slider.
    // Button, buttons, modifiers and device are copied unchanged from the original event.
    QMouseEvent mapped(type, mapToParent(event->position()), event->scenePosition(),
                       event->globalPosition(), event->button(), event->buttons(),
                       event->modifiers(), event->pointingDevice());
    slider_->thumbMouseEvent(&mapped);
}

}  // namespace vexo::ui
