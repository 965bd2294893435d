#pragma once

#include <QSlider>
#include <optional>

#include "controls/newslideritem.h"

namespace vexo::ui {

class CNewSliderWnd;

// A standard slider (range, position, dragging, keys, wheel and the owner's notifications
// valueChanged / sliderMoved / actionTriggered stay as QSlider has them) drawn entirely from
// pictures of the catalogue: the track from two images split at the thumb, and the thumb as a
// child window (CNewSliderWnd) showing a frame of a picture strip.
//
// Like the trackbar the console's tables were made for, a vertical slider has its minimum at
// the top (band gain code 0 = +15 dB, attenuation 0 dB), and the keys act the same way in both
// orientations: Up / Left and Page Up lower the position, Down / Right and Page Down raise it,
// Home and End go to the ends; a wheel turn away from the user lowers it.
//
// Nothing is drawn until both track images and the thumb exist. Painting changes no state:
// the thumb window is moved whenever the position, range, size or settings change.
class CNewSliderCtrl : public QSlider {
    Q_OBJECT

  public:
    explicit CNewSliderCtrl(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    // Loads the track images (the same id twice gives a uniform track) and resizes the slider
    // to idBefore's picture, keeping its position.
    void SetTrackBitmaps(int idAfter, int idBefore);
    // Once, for a non-zero id: creates the thumb as a visible child showing frame 0 of the strip
    // (frames of frameWidth x frameHeight, 0 = the whole picture's width / height), sized to
    // one frame, forwarding its mouse input to the slider. Later calls are ignored.
    void SetThumbBitmap(int id, int frameWidth = 0, int frameHeight = 0);
    // Position of the thumb across the slider's axis (x for vertical, y for horizontal).
    void SetThumbOffset(int value);
    // Split the track at the thumb's centre instead of at its edge.
    void SetSplitAtCentre();

    CNewSliderWnd* thumb() const { return thumb_; }
    const CNewSliderItem* trackBefore() const { return trackBefore_ ? &*trackBefore_ : nullptr; }
    const CNewSliderItem* trackAfter() const { return trackAfter_ ? &*trackAfter_ : nullptr; }
    int thumbOffset() const { return thumbOffset_; }
    bool splitAtCentre() const { return splitAtCentre_; }

    // Where the thumb picture sits for the current position: centred on the style's own thumb
    // along the axis, at thumbOffset across it. Empty without a thumb.
    QRect thumbRect() const;
    // The style's own thumb (what a press must hit to start a drag).
    QRect styleThumbRect() const;

    QSize sizeHint() const override;

  protected:
    // The picture for `id`; the catalogue's (vexo::ui::picture).
    virtual QPixmap loadPicture(int id) const;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void sliderChange(SliderChange change) override;

  private:
    friend class CNewSliderWnd;
    // A mouse event of the thumb window, already in the slider's coordinates.
    void thumbMouseEvent(QMouseEvent* event);
    void applyTrackbarDirections();
    void placeThumb();

    std::optional<CNewSliderItem> trackBefore_;
    std::optional<CNewSliderItem> trackAfter_;
    CNewSliderWnd* thumb_ = nullptr;
    int thumbOffset_ = 0;
    bool splitAtCentre_ = false;
    // How far a press on the thumb picture was moved to land on the style's own thumb; moves
    // and the release of the same drag are moved alike.
    QPoint forwardShift_;
};

}  // namespace vexo::ui
