/*
 * Keeps a pixmap cut into equal frames along one axis and copies frames, or any part of it, with
 * drawPixmap at the given point plus drawOrigin. load fixes the frame size, direction and count;
 * frameRect and drawFrame read them.
 */
#include "controls/newslideritem.h"

#include <QPainter>

namespace vexo::ui {

void CNewSliderItem::load(const QPixmap& picture, int frameWidth, int frameHeight) {
    picture_ = picture;
    frameWidth_ = frameWidth > 0 ? frameWidth : picture.width();
    frameHeight_ = frameHeight > 0 ? frameHeight : picture.height();
    // A square picture counts as a vertical strip.
    verticalStrip_ = picture.height() >= picture.width();
    // A picture that failed to load has no frames rather than a division by zero.
    if (picture.isNull() || frameWidth_ <= 0 || frameHeight_ <= 0) {
        frameCount_ = 0;
    } else {
        // Integer division drops any remainder. A 40×100 picture with frame height 30 gives 3
        // frames; its last 10 rows are never drawn as a frame.
        frameCount_ =
            verticalStrip_ ? picture.height() / frameHeight_ : picture.width() / frameWidth_;
    }
}

QRect CNewSliderItem::frameRect(int n) const {
    return verticalStrip_ ? QRect(0, n * frameHeight_, frameWidth_, frameHeight_)
                          : QRect(n * frameWidth_, 0, frameWidth_, frameHeight_);
}

void CNewSliderItem::drawFrame(QPainter& painter, int n, QPoint at) const {
    // This also covers a strip of 0 frames, which draws nothing for every n.
    if (n < 0 || n >= frameCount_) return;
    drawPart(painter, frameRect(n), at);
}

void CNewSliderItem::drawPart(QPainter& painter, const QRect& source, QPoint at) const {
    if (picture_.isNull() || source.width() <= 0 || source.height() <= 0) return;
    painter.drawPixmap(at + drawOrigin_, picture_, source);
}

}  // namespace vexo::ui
