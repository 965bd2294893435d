/*
 * Paints an owner-drawn button whose picture and caption are recomputed from its look and caption
 * functions at each paint, and turns a left double-click into its own signal.
 */
#include "mainwindow/skinbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/pictures.h"
#include "resources/str.h"

namespace vexo::ui {

SkinButton::SkinButton(int controlId, QWidget* parent) : QAbstractButton(parent) {
    setProperty("controlId", controlId);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

ButtonLook SkinButton::currentLook() const { return look_ ? look_(isDown()) : ButtonLook{}; }

QSize SkinButton::sizeHint() const {
    const ButtonLook look = currentLook();
    // Without a look function, or with a look that has no picture, the button asks for 40 by 16.
    return look.picture ? pictureSize(look.picture) : QSize(40, 16);
}

void SkinButton::paintEvent(QPaintEvent*) {
    const ButtonLook look = currentLook();
    QString caption;
    // A caption function wins even when it returns an empty string, which hides the look's
    // caption.
    if (caption_) {
        caption = caption_();
    } else if (look.captionId != 0) {
        caption = str(look.captionId);
    }
    QPainter painter(this);
    drawButton(painter, rect(), look, caption);
}

void SkinButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A left double-click is consumed here and not passed to the base handler, so it emits
    // doubleClicked instead of being treated as another press.
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        event->accept();
        return;
    }
    QAbstractButton::mouseDoubleClickEvent(event);
}

}  // namespace vexo::ui
