#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>

class QPainter;

namespace vexo::ui {

// A picture used as a strip of equal frames (the thumb's states) or as one whole image (a
// track). Frames are stacked vertically when the picture is at least as high as it is wide,
// side by side otherwise. A plain value; drawing is a plain copy, never stretched.
class CNewSliderItem {
  public:
    CNewSliderItem() = default;

    // Takes `picture` as the strip; a frame size of 0 means the whole picture's width or
    // height. A null picture or a zero frame size gives a strip of 0 frames that draws nothing.
    void load(const QPixmap& picture, int frameWidth = 0, int frameHeight = 0);

    bool isNull() const { return picture_.isNull(); }
    int frameCount() const { return frameCount_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    QSize frameSize() const { return {frameWidth_, frameHeight_}; }
    bool verticalStrip() const { return verticalStrip_; }
    QSize pictureSize() const { return picture_.size(); }
    const QPixmap& picture() const { return picture_; }

    // Added to every drawing position.
    QPoint drawOrigin() const { return drawOrigin_; }
    void setDrawOrigin(QPoint origin) { drawOrigin_ = origin; }

    // Frame n's rectangle within the picture.
    QRect frameRect(int n) const;
    // Copies frame n to `at` (nothing for a frame the strip does not have).
    void drawFrame(QPainter& painter, int n, QPoint at) const;
    // Copies `source` (picture coordinates) to `at`; nothing for an empty source.
    void drawPart(QPainter& painter, const QRect& source, QPoint at) const;

  private:
    QPixmap picture_;
    int frameCount_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool verticalStrip_ = true;
    QPoint drawOrigin_;
};

}  // namespace vexo::ui
