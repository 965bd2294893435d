#pragma once

#include <QLineEdit>
#include <string>

#include "model/encodings.h"

namespace vexo::ui {

// Key numbers that the boxes report to their owners (the Windows virtual-key values the
// processor's tuning tools have always used in these messages).
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;

// The common behaviour of every numeric edit box of the console:
//  - a left click takes the focus and selects the whole text; the click never reaches the
//    line edit, so the mouse never places the caret (nor drags a selection);
//  - takeFocus() (what other boxes and the owners call to move the focus here) does the same;
//  - Up and Down step the value on key press, auto-repeat included; their release selects all;
//  - a wheel notch of exactly +120 or -120 acts as Up or Down, and only while the box has the
//    focus; any other wheel event is left to the parent;
//  - Enter and the navigation keys (Left, Right, Page Up, Page Down) are handled by the kind
//    first and then still given to the line edit. The line edit leaves Enter to travel on to
//    the parent (as a dialog sees Enter), the navigation keys end at the box.
// The kinds (CEditFre, CEditQ, ...) decide what a step, Enter and the navigation keys do.
// All boxes live on the user-interface thread.
class NumericEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit NumericEdit(QWidget* parent = nullptr);

    // Takes the keyboard focus and selects the whole text.
    void takeFocus();

  signals:
    // Move the focus to a neighbouring box: key is kKeyLeft, kKeyRight, kKeyPageUp or
    // kKeyPageDown. Sent by the delay and output-gain boxes and by matrix cells.
    void focusNeighbour(int key);
    // A step changed the value. Output gains and matrix cells: (channel, inputBit);
    // CEditVol: (kKeyUp or kKeyDown, 0), the change being its owner's.
    void stepped(int channel, int inputBit);
    // Apply the typed text, same arguments as stepped (CEditVol: 0, 0).
    void applyText(int channel, int inputBit);
    // The delay of a channel delay box changed.
    void delayChanged();
    // The box wrote the parameter model; sent after every write, before the kind's own
    // message, so that the owner repaints what depends on the value (bypass button, graph).
    void modelWritten();
    // The box gained or lost the keyboard focus (a context menu opening does not count).
    void focusGained();
    void focusLost();

  protected:
    enum class StepSource { Key, Wheel };

    // The kind's reaction to Up / Down / a wheel notch.
    virtual void step(Step direction, StepSource source) = 0;
    // Enter pressed, before the line edit sees it.
    virtual void enterPressed() {}
    // Enter released (the line edit sees the release afterwards).
    virtual void enterReleased() {}
    // Up or Down released, after the text was selected.
    virtual void stepKeyReleased() {}
    // Left, Right, Page Up or Page Down pressed (key as kKeyLeft...), before the line edit.
    virtual void navigationKey(int key) { (void)key; }

    // The text as the parsers of model/encodings.h read it.
    std::string typedText() const;
    // Replaces the whole text (the caret goes to the end, nothing is selected).
    void showText(const std::string& text);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace vexo::ui
