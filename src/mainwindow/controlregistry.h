#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace vexo::ui {

// The main window's controls by their design number, so that the layout tables, the handlers
// and the tests address a control by its number: window.control(1051).
class ControlRegistry {
  public:
    // Registers `widget` under `id` (also as its "controlId" property) and returns it.
    template <typename W>
    W* add(int id, W* widget) {
        widget->setProperty("controlId", id);
        widgets_.insert(id, widget);
        return widget;
    }

    // The control `id`, or nullptr.
    QWidget* find(int id) const { return widgets_.value(id); }
    template <typename W>
    W* get(int id) const {
        return qobject_cast<W*>(find(id));
    }
    const QHash<int, QPointer<QWidget>>& all() const { return widgets_; }

  private:
    QHash<int, QPointer<QWidget>> widgets_;
};

}  // namespace vexo::ui
