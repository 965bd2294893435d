#pragma once

#include <QEvent>
#include <QWidget>

#include "controls/newslideritem.h"

namespace vexo::ui {

class CNewSliderCtrl;

// The thumb of a CNewSliderCtrl: a small child window showing one frame of its strip
// (0 normal, 1 released, 2 pressed). A left press shows frame 2 when the strip has at least
// three frames (else 0), the release frame 1 when it has more than one (else 0). With
// forwardMouse set, mouse moves and left presses and releases go on to the slider in the
// slider's coordinates, so that dragging the picture drags the slider.
class CNewSliderWnd : public QWidget {
    Q_OBJECT

  public:
    explicit CNewSliderWnd(CNewSliderCtrl* slider);

    // Takes the strip and sizes the window to one frame.
    void setStrip(const CNewSliderItem& strip);
    const CNewSliderItem& strip() const { return strip_; }

    int frameIndex() const { return frameIndex_; }

    bool forwardMouse() const { return forwardMouse_; }
    void setForwardMouse(bool on) { forwardMouse_ = on; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showFrame(int index);
    void forward(QMouseEvent* event, QEvent::Type type);

    CNewSliderCtrl* slider_;
    CNewSliderItem strip_;
    int frameIndex_ = 0;
    bool forwardMouse_ = false;
};

}  // namespace vexo::ui
