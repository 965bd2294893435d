/*
 * Draws a QSlider entirely from pictures, while range, position, dragging and notifications stay
 * QSlider's own. The setters load images or store settings and then call placeThumb. placeThumb
 * moves the thumb child window to thumbRect, which is the style's handle rectangle recentred for
 * the picture's size. Every event that can move the style's handle (resize, style change, value,
 * range or orientation change) calls placeThumb again. paintEvent only reads thumbRect to split
 * the track images at the thumb. Mouse input on the thumb window comes back through
 * thumbMouseEvent, shifted so that QSlider sees a press on its own handle.
 */
#include "controls/newsliderctrl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "controls/newsliderwnd.h"
#include "controls/pictures.h"

namespace vexo::ui {

CNewSliderCtrl::CNewSliderCtrl(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {
    // Virtual calls made from the QSlider constructor never reach this class's sliderChange, so
    // the first orientation's directions must be set here explicitly.
    applyTrackbarDirections();
}

QPixmap CNewSliderCtrl::loadPicture(int id) const { return picture(id); }

void CNewSliderCtrl::applyTrackbarDirections() {
    // Minimum at the top of a vertical slider; a wheel turn away from the user lowers the
    // position in both orientations (the keys are mapped in keyPressEvent).
    setInvertedAppearance(orientation() == Qt::Vertical);
    // QSlider's own key handling would also follow this flag, but keyPressEvent maps the arrow and
    // page keys itself, so the inversion reaches only the wheel.
    setInvertedControls(true);
}

void CNewSliderCtrl::SetTrackBitmaps(int idAfter, int idBefore) {
    // Both items are rebuilt from scratch, so any draw origin set on the old ones is dropped.
    trackAfter_.reset();
    trackBefore_.reset();
    trackAfter_.emplace();
    trackAfter_->load(loadPicture(idAfter));
    trackBefore_.emplace();
    trackBefore_->load(loadPicture(idBefore));
    // resize sends a resize event only when the size really changes, so the explicit placeThumb
    // below still places the thumb when the size stays the same.
    resize(trackBefore_->pictureSize());
    updateGeometry();
    placeThumb();
    update();
}

void CNewSliderCtrl::SetThumbBitmap(int id, int frameWidth, int frameHeight) {
    // The thumb window is created once and never replaced, so a second call, or id 0, leaves
    // everything as it was.
    if (thumb_ != nullptr || id == 0) return;
    CNewSliderItem strip;
    strip.load(loadPicture(id), frameWidth, frameHeight);
    // The window is a Qt child of the slider and is deleted with it; thumb_ only points at it.
    thumb_ = new CNewSliderWnd(this);
    thumb_->setStrip(strip);
    // Without forwarding, presses on the picture would stay in the thumb window and the slider
    // could not be dragged by it.
    thumb_->setForwardMouse(true);
    placeThumb();
    thumb_->show();
    update();
}

void CNewSliderCtrl::SetThumbOffset(int value) {
    thumbOffset_ = value;
    placeThumb();
    update();
}

void CNewSliderCtrl::SetSplitAtCentre() {
    splitAtCentre_ = true;
    placeThumb();
    update();
}

QRect CNewSliderCtrl::styleThumbRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

QRect CNewSliderCtrl::thumbRect() const {
    if (thumb_ == nullptr) return {};
    const QRect t = styleThumbRect();
    const int w = thumb_->width();
    const int h = thumb_->height();
    if (orientation() == Qt::Vertical) {
        // Across the axis, the picture is centred on the style handle and then shifted by
        // thumbOffset_; split mode uses the offset alone. Example: handle x 0, width 20, picture
        // width 30, offset 2 gives 2 + 0 + (20 - 30) / 2 = -3. Along the axis, handle y 100 and
        // height 10 with picture height 24 give 100 + (10 - 24) / 2 = 93.
        const int left = splitAtCentre_ ? thumbOffset_ : thumbOffset_ + t.x() + (t.width() - w) / 2;
        return {left, t.y() + (t.height() - h) / 2, w, h};
    }
    // A horizontal thumb is centred along x only; its y is thumbOffset_ with no centring on the
    // handle.
    return {t.x() + (t.width() - w) / 2, thumbOffset_, w, h};
}

QSize CNewSliderCtrl::sizeHint() const {
    return trackBefore_ ? trackBefore_->pictureSize() : QSlider::sizeHint();
}

void CNewSliderCtrl::placeThumb() {
    if (thumb_ == nullptr) return;
    thumb_->move(thumbRect().topLeft());
    if (splitAtCentre_) thumb_->update();
}

void CNewSliderCtrl::paintEvent(QPaintEvent*) {
    // Until both track images and the thumb exist, nothing is drawn over the widget.
    if (thumb_ == nullptr || !trackBefore_ || !trackAfter_) return;
    QPainter painter(this);
    const QRect r = thumbRect();
    const int width = this->width();
    const int height = this->height();
    if (orientation() == Qt::Vertical) {
        const int top = r.y();
        const int bottom = r.y() + r.height();
        // Split at the centre: the images meet c pixels from the thumb's top and bottom.
        const int c = splitAtCentre_ ? r.height() / 2 : 0;
        const int beforeEnd = splitAtCentre_ ? top + c : bottom;
        const int afterStart = bottom - c;
        // Source and target rectangles share coordinates, so each image shows its own pixels in
        // place. Example: height 300 with an unsplit thumb from 93 to 117 draws the before image
        // over rows 0–116 and the after image from row 117 for 183 rows.
        trackBefore_->drawPart(painter, QRect(0, 0, width, beforeEnd), QPoint(0, 0));
        trackAfter_->drawPart(painter, QRect(0, afterStart, width, height - bottom),
                              QPoint(0, afterStart));
    } else {
        const int left = r.x();
        const int right = r.x() + r.width();
        const int c = splitAtCentre_ ? r.width() / 2 : 0;
        const int beforeEnd = splitAtCentre_ ? left + c : right;
        const int afterStart = right - c;
        // Same as the vertical case with x and width in place of y and height.
        trackBefore_->drawPart(painter, QRect(0, 0, beforeEnd, height), QPoint(0, 0));
        trackAfter_->drawPart(painter, QRect(afterStart, 0, width - right, height),
                              QPoint(afterStart, 0));
    }
}

void CNewSliderCtrl::keyPressEvent(QKeyEvent* event) {
    SliderAction action = SliderNoAction;
    // The actions are chosen here rather than by QSlider, whose key handling follows inverted
    // controls; that way the wheel's inversion does not also flip the keys. Keys not listed keep
    // QSlider's behaviour.
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            action = SliderSingleStepSub;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            action = SliderSingleStepAdd;
            break;
        case Qt::Key_PageUp:
            action = SliderPageStepSub;
            break;
        case Qt::Key_PageDown:
            action = SliderPageStepAdd;
            break;
        case Qt::Key_Home:
            action = SliderToMinimum;
            break;
        case Qt::Key_End:
            action = SliderToMaximum;
            break;
        default:
            QSlider::keyPressEvent(event);
            return;
    }
    triggerAction(action);
    // Clears any repeat action held by QAbstractSlider, so that each key event moves the slider by
    // exactly one action.
    setRepeatAction(SliderNoAction);
    event->accept();
}

void CNewSliderCtrl::resizeEvent(QResizeEvent* event) {
    QSlider::resizeEvent(event);
    // A new size moves the style's handle, so the thumb picture must follow.
    placeThumb();
}

void CNewSliderCtrl::changeEvent(QEvent* event) {
    QSlider::changeEvent(event);
    // Another style may place and size the handle differently.
    if (event->type() == QEvent::StyleChange) placeThumb();
}

void CNewSliderCtrl::sliderChange(SliderChange change) {
    // Directions are reapplied before QSlider reacts to the orientation change. The placeThumb
    // after it covers value, range and orientation changes alike.
    if (change == SliderOrientationChange) applyTrackbarDirections();
    QSlider::sliderChange(change);
    placeThumb();
}

void CNewSliderCtrl::thumbMouseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Only a press computes the shift. Moves and the release reuse it, so the grab point stays
    // fixed throughout a drag.
    if (event->type() == QEvent::MouseButtonPress) {
        // The picture may be larger than the style's thumb: a press anywhere on it is a press
        // on the thumb, moved by the offset between the two centres and kept inside.
        const QRect own = styleThumbRect();
        QPoint target = at;
        if (!own.contains(at)) {
            // Example: the two centres coincide and the handle spans y 100–109. A press at (10,
            // 95) on the picture's top edge becomes (10, 100), and forwardShift_ is (0, 5).
            target = at + (own.center() - thumbRect().center());
            target.setX(std::clamp(target.x(), own.left(), own.right()));
            target.setY(std::clamp(target.y(), own.top(), own.bottom()));
        }
        // A press inside the handle itself gives a zero shift.
        forwardShift_ = target - at;
    }
    QMouseEvent shifted(event->type(), QPointF(at + forwardShift_), event->scenePosition(),
                        event->globalPosition(), event->button(), event->buttons(),
                        event->modifiers(), event->pointingDevice());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            QSlider::mousePressEvent(&shifted);
            break;
        case QEvent::MouseMove:
            QSlider::mouseMoveEvent(&shifted);
            break;
        case QEvent::MouseButtonRelease:
            QSlider::mouseReleaseEvent(&shifted);
            // Cleared after the release, so a move with no preceding press is passed on unshifted.
            forwardShift_ = QPoint();
            break;
        default:
            break;
    }
}

}  // namespace vexo::ui
