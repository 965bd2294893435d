#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace vexo::ui {

// Moves a frameless skinned window when it is pressed and dragged on any free part of its face
// (presses on controls reach the controls, not the window). Uses the window system's move
// where there is one, and moves the window itself otherwise.
class FaceDrag : public QObject {
    Q_OBJECT

  public:
    // Watches `window`'s own mouse events; the helper lives as long as the window.
    static void attach(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit FaceDrag(QWidget* window);

    QWidget* window_;
    std::optional<QPoint> offset_;
};

}  // namespace vexo::ui
