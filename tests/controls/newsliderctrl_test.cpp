// The skinned slider: the picture strip, the thumb window's frames and mouse forwarding, the
// track painting split at the thumb, and the trackbar's directions.

#include "controls/newsliderctrl.h"

#include <QSignalSpy>
#include <map>

#include "controls/newslideritem.h"
#include "controls/newsliderwnd.h"
#include "controls/widgettest.h"

namespace vexo::ui {
namespace {

using test::HostWindow;
using test::plainPicture;
using test::renderOwn;
using test::sameColour;
using test::stripPicture;

// Checks the skinned slider through a subclass that swaps the picture catalogue for solid-colour
// pixmaps, so each painted pixel shows which picture drew it. The CNewSliderItem tests cover how a
// picture is cut into frames and which frame is drawn where. The SliderTest fixture builds a
// vertical slider on a host window, and each slider test then sets the track pictures before the
// thumb picture. Further tests cover the thumb's frames on press and release, key directions,
// dragging through the thumb window, the track split at the thumb, and the thumb's offset across
// the axis.
const QColor kBefore(220, 40, 40);
const QColor kAfter(40, 40, 220);
const QColor kNormal(40, 200, 40);
const QColor kReleased(230, 230, 40);
const QColor kPressed(200, 40, 200);
// Fill colour that no picture uses; a pixel still holding it was never painted.
const QColor kSentinel(1, 2, 3);

// Numbering starts at 1, which leaves 0 free: SetThumbBitmap treats id 0 as no thumb.
enum Picture {
    kTrackBeforeV = 1,  // 24 x 200
    kTrackAfterV,       // 24 x 180 (the slider takes the size of the "before" image)
    // kThumb3, kThumb2 and kThumb1 hold three, two and one frame, so the press test can see which
    // frames the thumb uses when its strip is short.
    kThumb3,            // three frames 24 x 12
    kThumb2,
    kThumb1,
    kTrackBeforeH,  // 200 x 24
    kTrackAfterH,
    kThumbH,     // three frames 12 x 24, side by side
    kThumbWide,  // one frame 40 x 40, larger than the style's own thumb
};

// The slider with plain-colour pictures instead of the catalogue's art.
class PaintedSlider : public CNewSliderCtrl {
  public:
    using CNewSliderCtrl::CNewSliderCtrl;

  protected:
    // Maps every id to a generated pixmap. Ids outside the enum get a null pixmap, the same input
    // that gives zero frames in the item test's missing-picture case.
    QPixmap loadPicture(int id) const override {
        switch (id) {
            case kTrackBeforeV:
                return plainPicture({24, 200}, kBefore);
            case kTrackAfterV:
                return plainPicture({24, 180}, kAfter);
            case kThumb3:
                return stripPicture({24, 12}, {kNormal, kReleased, kPressed});
            case kThumb2:
                return stripPicture({24, 12}, {kNormal, kReleased});
            case kThumb1:
                return plainPicture({24, 12}, kNormal);
            case kTrackBeforeH:
                return plainPicture({200, 24}, kBefore);
            case kTrackAfterH:
                return plainPicture({200, 24}, kAfter);
            case kThumbH:
                // The trailing false lays the three frames side by side instead of stacking them,
                // which suits the horizontal thumb.
                return stripPicture({12, 24}, {kNormal, kReleased, kPressed}, false);
            case kThumbWide:
                return plainPicture({40, 40}, kNormal);
            default:
                return {};
        }
    }
};

// Each case loads a picture with a frame width and height and checks the frame count, the strip
// direction, the frame size and frame 1's rectangle. A 0 width or height means the whole picture's
// width or height.
TEST(NewSliderItem, FramesFollowThePictureShape) {
    struct Case {
        const char* what;
        QPixmap picture;
        int frameWidth;
        int frameHeight;
        int frames;
        bool vertical;
        QSize frame;
        QRect second;
    };
    // Frame 1's rectangle is reported even when it lies past the picture: a single 24 x 200 image
    // gives (0, 200, 24, 200), one frame further down. A square picture counts as a vertical
    // strip.
    const Case cases[] = {
        {"stacked",
         stripPicture({20, 10}, {Qt::red, Qt::green, Qt::blue}),
         20,
         10,
         3,
         true,
         {20, 10},
         {0, 10, 20, 10}},
        {"side by side",
         stripPicture({10, 20}, {Qt::red, Qt::green, Qt::blue}, false),
         10,
         20,
         3,
         false,
         {10, 20},
         {10, 0, 10, 20}},
        {"whole width by default",
         stripPicture({20, 10}, {Qt::red, Qt::green}),
         0,
         10,
         2,
         true,
         {20, 10},
         {0, 10, 20, 10}},
        {"one whole image",
         plainPicture({24, 200}, Qt::red),
         0,
         0,
         1,
         true,
         {24, 200},
         {0, 200, 24, 200}},
        {"square counts as stacked",
         plainPicture({16, 16}, Qt::red),
         0,
         0,
         1,
         true,
         {16, 16},
         {0, 16, 16, 16}},
        {"missing picture", QPixmap(), 0, 0, 0, true, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CNewSliderItem item;
        item.load(c.picture, c.frameWidth, c.frameHeight);
        EXPECT_EQ(item.frameCount(), c.frames) << c.what;
        EXPECT_EQ(item.verticalStrip(), c.vertical) << c.what;
        EXPECT_EQ(item.frameSize(), c.frame) << c.what;
        EXPECT_EQ(item.frameRect(1), c.second) << c.what;
    }
}

// Loads three 8 x 4 frames, offsets drawing by (2, 1) and draws frame 1, which is green, at (0,
// 0). Green must then cover (2, 1) through (9, 4), the 8 x 4 frame shifted by the origin.
TEST(NewSliderItem, DrawsTheChosenFrameAtItsOrigin) {
    CNewSliderItem item;
    item.load(stripPicture({8, 4}, {Qt::red, Qt::green, Qt::blue}), 8, 4);
    item.setDrawOrigin({2, 1});
    QImage image(12, 6, QImage::Format_ARGB32);
    image.fill(kSentinel);
    {
        QPainter painter(&image);
        item.drawFrame(painter, 1, {0, 0});
        item.drawFrame(painter, 3, {0, 0});  // no such frame: nothing
    }
    // (1, 0) lies left of the origin and (10, 5) just past the frame's bottom-right corner, so
    // neither draw may have touched them.
    EXPECT_TRUE(sameColour(image.pixel(1, 0), kSentinel));
    EXPECT_TRUE(sameColour(image.pixel(2, 1), Qt::green));
    EXPECT_TRUE(sameColour(image.pixel(9, 4), Qt::green));
    EXPECT_TRUE(sameColour(image.pixel(10, 5), kSentinel));
}

// vertical() builds a slider owned by the host window, with range 0 to 300, page step 10 and
// position (30, 40). Tests that build several sliders delete each one before making the next.
class SliderTest : public ::testing::Test {
  protected:
    // Focus, key and mouse events need an active host window, so every test stops here without
    // one.
    void SetUp() override { ASSERT_TRUE(host.active()); }
    PaintedSlider* vertical() {
        auto* s = new PaintedSlider(Qt::Vertical, host.get());
        s->setRange(0, 300);
        s->setPageStep(10);
        s->move(30, 40);
        s->show();
        return s;
    }
    HostWindow host;
};

// For each incomplete setup, every pixel of the rendered slider must keep the sentinel colour.
// Only the complete setup at the end paints, and its top pixel comes from the before picture.
TEST_F(SliderTest, NothingIsPaintedUntilBothTracksAndTheThumbExist) {
    struct Case {
        const char* what;
        bool tracks;
        bool thumb;
    };
    for (const Case& c : {Case{"nothing", false, false}, Case{"tracks only", true, false},
                          Case{"thumb only", false, true}}) {
        PaintedSlider* s = vertical();
        // Sized by hand, because the track pictures that otherwise give the slider its size may be
        // absent here.
        s->resize(24, 200);
        if (c.tracks) s->SetTrackBitmaps(kTrackAfterV, kTrackBeforeV);
        if (c.thumb) s->SetThumbBitmap(kThumb3, 24, 12);
        const QImage image = renderOwn(s, kSentinel);
        bool untouched = true;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                untouched = untouched && sameColour(image.pixel(x, y), kSentinel);
            }
        }
        EXPECT_TRUE(untouched) << c.what;
        delete s;
    }
    PaintedSlider* s = vertical();
    s->SetTrackBitmaps(kTrackAfterV, kTrackBeforeV);
    s->SetThumbBitmap(kThumb3, 24, 12);
    const QImage image = renderOwn(s, kSentinel);
    EXPECT_TRUE(sameColour(image.pixel(5, 0), kBefore));
}

// The track pictures resize the slider to the before picture's 24 x 200 without moving it. The
// thumb window appears only for a nonzero picture id. It is one frame in size, starts at frame 0
// and forwards the mouse to the slider.
TEST_F(SliderTest, TrackPicturesSizeTheSliderAndTheThumbIsOneFrame) {
    PaintedSlider* s = vertical();
    s->SetTrackBitmaps(kTrackAfterV, kTrackBeforeV);
    EXPECT_EQ(s->size(), QSize(24, 200));  // the "before" picture's size
    EXPECT_EQ(s->pos(), QPoint(30, 40));
    EXPECT_EQ(s->sizeHint(), QSize(24, 200));
    EXPECT_EQ(s->thumb(), nullptr);

    s->SetThumbBitmap(0, 24, 12);  // id 0: no thumb
    EXPECT_EQ(s->thumb(), nullptr);
    s->SetThumbBitmap(kThumb3, 24, 12);
    CNewSliderWnd* thumb = s->thumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->isVisible());
    EXPECT_EQ(thumb->parentWidget(), s);
    EXPECT_EQ(thumb->size(), QSize(24, 12));
    EXPECT_EQ(thumb->strip().frameCount(), 3);
    EXPECT_TRUE(thumb->forwardMouse());
    EXPECT_EQ(thumb->frameIndex(), 0);

    // The second call is ignored: the same thumb window keeps its three-frame strip instead of the
    // one-frame picture.
    s->SetThumbBitmap(kThumb1, 0, 0);  // only once
    EXPECT_EQ(s->thumb(), thumb);
    EXPECT_EQ(thumb->strip().frameCount(), 3);
}

// A three-frame strip shows frame 2 while pressed and frame 1 after release. A two-frame strip
// stays on frame 0 when pressed and shows frame 1 after release, and a one-frame strip stays on 0
// throughout. The centre pixel's colour confirms which frame is drawn.
TEST_F(SliderTest, ThumbFrameFollowsPressAndRelease) {
    struct Case {
        Picture strip;
        int pressed;
        int released;
        QColor pressedColour;
    };
    const Case cases[] = {
        {kThumb3, 2, 1, kPressed},
        {kThumb2, 0, 1, kNormal},
        {kThumb1, 0, 0, kNormal},
    };
    for (const Case& c : cases) {
        PaintedSlider* s = vertical();
        s->SetTrackBitmaps(kTrackAfterV, kTrackBeforeV);
        s->SetThumbBitmap(c.strip, 24, 12);
        CNewSliderWnd* thumb = s->thumb();
        const QPoint centre(12, 6);
        QTest::mousePress(thumb, Qt::LeftButton, {}, centre);
        EXPECT_EQ(thumb->frameIndex(), c.pressed) << c.strip;
        EXPECT_TRUE(sameColour(renderOwn(thumb).pixel(centre), c.pressedColour)) << c.strip;
        QTest::mouseRelease(thumb, Qt::LeftButton, {}, centre);
        EXPECT_EQ(thumb->frameIndex(), c.released) << c.strip;
        delete s;
    }
}

// A higher value puts the thumb lower on the vertical track. The thumb window's geometry already
// equals thumbRect straight after setValue.
TEST_F(SliderTest, VerticalMinimumIsAtTheTopAndDownRaisesThePosition) {
    PaintedSlider* s = vertical();
    s->SetTrackBitmaps(kTrackAfterV, kTrackBeforeV);
    s->SetThumbBitmap(kThumb3, 24, 12);
    s->setValue(0);
    const int topAtMinimum = s->thumb()->y();
    s->setValue(300);
    const int topAtMaximum = s->thumb()->y();  // moved without waiting for a paint
    EXPECT_LT(topAtMinimum, topAtMaximum);
    EXPECT_EQ(s->thumb()->geometry(), s->thumbRect());

    struct Case {
        int from;
        int key;
        int to;
    };
    // Down and Right raise the value by 1, and Up and Left lower it by 1. The Page keys move by
    // the page step of 10, and Home and End go to the range ends. From 300, Down leaves 300 but
    // still counts one actionTriggered.
    const Case cases[] = {
        {150, Qt::Key_Down, 151},   {150, Qt::Key_Up, 149},    {150, Qt::Key_PageDown, 160},
        {150, Qt::Key_PageUp, 140}, {150, Qt::Key_Right, 151}, {150, Qt::Key_Left, 149},
        {150, Qt::Key_Home, 0},     {150, Qt::Key_End, 300},   {300, Qt::Key_Down, 300},
    };
    QSignalSpy actions(s, &QSlider::actionTriggered);
    for (const Case& c : cases) {
        s->setValue(c.from);
        actions.clear();
        test::tapKey(s, c.key);
        EXPECT_EQ(s->value(), c.to) << c.key;
        EXPECT_EQ(actions.count(), 1) << c.key;
    }
}

// Drags through the thumb window, which forwards the mouse to the slider. The press sets the
// slider down without changing 100. Moving 30 pixels down raises the value and keeps the picture
// under the pointer within 2 pixels, and 60 pixels up lowers it below 100. Coming back to the grip
// point restores 100 within 1.
TEST_F(SliderTest, DraggingTheThumbPictureDragsTheSlider) {
    struct Case {
        const char* what;
        Picture thumbPicture;
        QPoint grip;  // where on the thumb picture the press lands
    };
    const Case cases[] = {
        {"centre", kThumb3, {12, 6}},
        {"edge of a picture larger than the style's thumb", kThumbWide, {20, 1}},
    };
    for (const Case& c : cases) {
        PaintedSlider* s = vertical();
        s->SetTrackBitmaps(kTrackAfterV, kTrackBeforeV);
        s->SetThumbBitmap(c.thumbPicture);
        s->setValue(100);
        CNewSliderWnd* thumb = s->thumb();
        if (c.thumbPicture == kThumbWide) {
            // For the wide picture, the grip point must lie outside the style's own thumb
            // rectangle, or the case would only repeat the centre case.
            ASSERT_FALSE(s->styleThumbRect().contains(thumb->mapToParent(c.grip))) << c.what;
        }
        QSignalSpy moved(s, &QSlider::sliderMoved);
        QSignalSpy pressed(s, &QSlider::sliderPressed);
        QSignalSpy released(s, &QSlider::sliderReleased);
        QSignalSpy values(s, &QSlider::valueChanged);
        QSignalSpy actions(s, &QSlider::actionTriggered);

        QTest::mousePress(thumb, Qt::LeftButton, {}, c.grip);
        EXPECT_TRUE(s->isSliderDown()) << c.what;
        EXPECT_EQ(s->value(), 100) << c.what;  // a press on the thumb is no page step
        // The grip point in slider coordinates. Later moves map it back through mapFromParent
        // because the thumb window itself moves with the value.
        const QPoint gripInSlider = thumb->mapToParent(c.grip);
        QTest::mouseMove(thumb, c.grip + QPoint(0, 30));
        const int afterDown = s->value();
        EXPECT_GT(afterDown, 100) << c.what;  // down the screen = towards the maximum
        // The picture travels with the position, under the pointer.
        EXPECT_NEAR(thumb->mapToParent(c.grip).y(), gripInSlider.y() + 30, 2) << c.what;
        QTest::mouseMove(thumb, thumb->mapFromParent(gripInSlider) + QPoint(0, -60));
        EXPECT_LT(s->value(), 100) << c.what;
        QTest::mouseMove(thumb, thumb->mapFromParent(gripInSlider));
        EXPECT_NEAR(s->value(), 100, 1) << c.what;  // back where the drag began
        QTest::mouseRelease(thumb, Qt::LeftButton, {}, thumb->mapFromParent(gripInSlider));
        EXPECT_FALSE(s->isSliderDown()) << c.what;

        EXPECT_EQ(pressed.count(), 1) << c.what;
        EXPECT_EQ(released.count(), 1) << c.what;
        EXPECT_GE(moved.count(), 2) << c.what;
        EXPECT_GE(values.count(), 2) << c.what;
        EXPECT_GE(actions.count(), 2) << c.what;
        // Every action during the drag must be SliderMove, so neither the press nor the moves were
        // taken as page steps.
        for (const QList<QVariant>& a : actions) {
            EXPECT_EQ(a[0].toInt(), QAbstractSlider::SliderMove) << c.what;
        }
        delete s;
    }
}

// With range 0 to 60 at value 30, the track splits at the thumb's far edge, or at its middle after
// SetSplitAtCentre. For example, a thumb rectangle starting at 94 and 12 long splits at 106, or at
// 100 with the centre split. The pixel before the split must be the before colour, and the pixel
// at the split and 20 past it the after colour.
TEST_F(SliderTest, TrackIsSplitAtTheThumbEdgeOrCentre) {
    struct Case {
        const char* what;
        Qt::Orientation orientation;
        bool centre;
    };
    const Case cases[] = {
        {"vertical at the edge", Qt::Vertical, false},
        {"vertical at the centre", Qt::Vertical, true},
        {"horizontal at the edge", Qt::Horizontal, false},
        {"horizontal at the centre", Qt::Horizontal, true},
    };
    for (const Case& c : cases) {
        auto* s = new PaintedSlider(c.orientation, host.get());
        s->setRange(0, 60);
        s->show();
        const bool v = c.orientation == Qt::Vertical;
        s->SetTrackBitmaps(v ? kTrackAfterV : kTrackAfterH, v ? kTrackBeforeV : kTrackBeforeH);
        s->SetThumbBitmap(v ? kThumb3 : kThumbH, v ? 24 : 12, v ? 12 : 24);
        if (c.centre) s->SetSplitAtCentre();
        s->setValue(30);
        const QRect r = s->thumbRect();
        // Along the axis: where the "before" image ends and the "after" image begins.
        const int start = v ? r.top() : r.left();
        const int length = v ? r.height() : r.width();
        const int split = c.centre ? start + length / 2 : start + length;
        const QImage image = renderOwn(s, kSentinel);
        // Maps a position along the axis to the pixel 5 in from the track's edge: y for a vertical
        // slider, x for a horizontal one.
        auto at = [&](int along) { return image.pixel(v ? QPoint(5, along) : QPoint(along, 5)); };
        EXPECT_TRUE(sameColour(at(0), kBefore)) << c.what;
        EXPECT_TRUE(sameColour(at(split - 1), kBefore)) << c.what;
        EXPECT_TRUE(sameColour(at(split), kAfter)) << c.what;
        EXPECT_TRUE(sameColour(at(split + 20), kAfter)) << c.what;
        delete s;
    }
}

// The offset moves the thumb across the axis. It is added to the centred position, but after
// SetSplitAtCentre it becomes the thumb's left edge itself. The horizontal slider applies its
// offset to y, and its thumb moves right as the value rises.
TEST_F(SliderTest, ThumbOffsetPlacesTheThumbAcrossTheAxis) {
    PaintedSlider* s = vertical();
    s->SetTrackBitmaps(kTrackAfterV, kTrackBeforeV);
    s->SetThumbBitmap(kThumb3, 24, 12);
    const int centredLeft = s->thumb()->x();
    s->SetThumbOffset(3);
    EXPECT_EQ(s->thumb()->x(), centredLeft + 3);
    s->SetSplitAtCentre();  // with the centre split the offset is the thumb's left edge
    EXPECT_EQ(s->thumb()->x(), 3);

    auto* h = new PaintedSlider(Qt::Horizontal, host.get());
    h->SetTrackBitmaps(kTrackAfterH, kTrackBeforeH);
    h->SetThumbBitmap(kThumbH, 12, 24);
    h->SetThumbOffset(2);
    EXPECT_EQ(h->thumb()->y(), 2);
    h->setRange(0, 60);
    h->setValue(0);
    const int leftAtMinimum = h->thumb()->x();
    h->setValue(60);
    EXPECT_GT(h->thumb()->x(), leftAtMinimum);  // a horizontal slider grows to the right
}

}  // namespace
}  // namespace vexo::ui
