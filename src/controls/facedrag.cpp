/*
 * An event filter that attach() installs on a window drags the window with the left button. A
 * press first asks the window system for a native move. Only when that fails does it record the
 * press offset. Later moves then place the window at the cursor minus that offset, and a release
 * clears it.
 */
#include "controls/facedrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vexo::ui {

FaceDrag::FaceDrag(QWidget* window) : QObject(window), window_(window) {}

void FaceDrag::attach(QWidget* window) { window->installEventFilter(new FaceDrag(window)); }

bool FaceDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) return false;
            QWindow* handle = window_->windowHandle();
            // When the native move starts, offset_ stays empty, so the MouseMove case below
            // ignores the following moves.
            if (handle && handle->startSystemMove()) return true;
            offset_ = press->globalPosition().toPoint() - window_->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove: {
            auto* move = static_cast<QMouseEvent*>(event);
            // Moves without a recorded press, or without the left button held, are passed on to
            // the window.
            if (!offset_ || !(move->buttons() & Qt::LeftButton)) return false;
            window_->move(move->globalPosition().toPoint() - *offset_);
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The release is not consumed, so the window still receives it.
            offset_.reset();
            return false;
        default:
            return false;
    }
}

}  // namespace vexo::ui
