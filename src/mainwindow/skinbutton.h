#pragma once

#include <QAbstractButton>
#include <functional>

#include "controls/buttonpictures.h"

namespace vexo::ui {

// An owner-drawn button of the skinned windows: its picture, caption and colours come from a
// look function evaluated at every paint (so a button always shows the model's state), and it
// never takes the keyboard focus away from the edit boxes. The button's own text() carries the
// state words some handlers compare (mute, phase); it is drawn only through the caption.
class SkinButton : public QAbstractButton {
    Q_OBJECT

  public:
    using LookFunction = std::function<ButtonLook(bool pressed)>;
    using CaptionFunction = std::function<QString()>;

    SkinButton(int controlId, QWidget* parent);

    void setLook(LookFunction look) { look_ = std::move(look); }
    // The caption drawn on the button; without one, the look's string-table caption.
    void setCaption(CaptionFunction caption) { caption_ = std::move(caption); }
    ButtonLook currentLook() const;

    QSize sizeHint() const override;

  signals:
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    LookFunction look_;
    CaptionFunction caption_;
};

}  // namespace vexo::ui
