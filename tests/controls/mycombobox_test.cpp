// The skinned combo box: the face (nothing without a selection, icon and text positions,
// button pictures or the drawn arrow), the 30-pixel items, hot tracking in the open list and
// the main window's look by DPI bracket.

#include "controls/mycombobox.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <algorithm>
#include <optional>

#include "controls/widgettest.h"
#include "support/testsupport.h"

namespace vexo::ui {
namespace {

using test::HostWindow;
using test::plainPicture;
using test::renderOwn;
using test::sameColour;

// Distinct colours let the pixel checks tell the icon, both button pictures and the text apart.
const QColor kIconColour(40, 200, 40);
const QColor kPressedColour(220, 40, 40);
const QColor kNormalColour(230, 230, 40);
// Pure red passes the reddish test in `textBounds`; the yellow `kNormalColour` does not, because
// its red and green are equal.
const QColor kTextColour(255, 0, 0);
// Fill colour handed to `renderOwn`; a pixel that still has it after rendering was not painted by
// the combo.
const QColor kSentinel(1, 2, 3);

// Picture ids this test's combo can load; any other id, such as 0 or 99, loads an empty pixmap.
enum Picture { kIcon = 10, kBigIcon = 11, kButtonPressed = 20, kButtonNormal = 21 };

// Supplies flat-coloured pictures through `loadPicture`, so the tests do not depend on the
// catalogue's pictures.
class PaintedCombo : public CMyComboBox {
  public:
    using CMyComboBox::CMyComboBox;

  protected:
    QPixmap loadPicture(int id) const override {
        switch (id) {
            case kIcon:
                return plainPicture({16, 16}, kIconColour);
            case kBigIcon:
                // Twice the icon size, to show that the face scales it to 16 x 16.
                return plainPicture({32, 32}, kIconColour);
            case kButtonPressed:
                return plainPicture({22, 28}, kPressedColour);
            case kButtonNormal:
                return plainPicture({22, 28}, kNormalColour);
            default:
                return {};  // a picture that cannot be loaded
        }
    }
};

// Where the text colour shows in `image`: the bounding box of reddish pixels.
std::optional<QRect> textBounds(const QImage& image, int xLimit) {
    std::optional<QRect> box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < xLimit; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60) {
                const QRect dot(x, y, 1, 1);
                box = box ? box->united(dot) : dot;
            }
        }
    }
    return box;
}

// Each test gets a combo 220 x 30 at (20, 20) in the host window.
class ComboTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.active());
        combo = new PaintedCombo(host.get());
        combo->setGeometry(20, 20, 220, 30);
        combo->show();
    }
    void TearDown() override {
        // Closes a list left open so the next test starts with the popup hidden.
        if (combo->view()->isVisible()) combo->hidePopup();
    }

    HostWindow host;
    PaintedCombo* combo = nullptr;
};

TEST_F(ComboTest, WithoutSelectionTheFaceDrawsNothing) {
    // True when every pixel of the rendering still has the sentinel colour.
    auto untouched = [this] {
        const QImage image = renderOwn(combo, kSentinel);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!sameColour(image.pixel(x, y), kSentinel)) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(untouched());  // no items
    combo->AddItem("Butterworth", 0, kTextColour);
    // An index of -1 with items present must still draw nothing.
    combo->setCurrentIndex(-1);
    EXPECT_TRUE(untouched());

    combo->setCurrentIndex(0);
    const QImage image = renderOwn(combo, kSentinel);
    // Once an item is selected, the border covers both corners (0, 0) and (219, 29), and the face
    // colour starts inside it.
    EXPECT_TRUE(sameColour(image.pixel(0, 0), CMyComboBox::kBorderColor));
    EXPECT_TRUE(sameColour(image.pixel(219, 29), CMyComboBox::kBorderColor));
    EXPECT_TRUE(sameColour(image.pixel(3, 1), CMyComboBox::kFaceColor));
}

TEST_F(ComboTest, TextStartsAt26WithAnIconAnd5Without) {
    struct Case {
        const char* what;
        int iconId;
        int textLeft;
        bool icon;
    };
    // An unloadable picture id (99) is handled like no icon: the text starts at 5.
    const Case cases[] = {
        {"icon", kIcon, 26, true},
        {"larger icon, drawn 16 x 16", kBigIcon, 26, true},
        {"no icon", 0, 5, false},
        {"icon that cannot be loaded", 99, 5, false},
    };
    for (const Case& c : cases) {
        combo->clear();
        combo->AddItem("HHHH", c.iconId, kTextColour);
        combo->setCurrentIndex(0);
        const QImage image = renderOwn(combo, kSentinel);
        const std::optional<QRect> text = textBounds(image, image.width());
        ASSERT_TRUE(text) << c.what;
        // Text may start up to 3 pixels after its position, allowing for the glyph's side bearing.
        EXPECT_GE(text->left(), c.textLeft) << c.what;
        EXPECT_LE(text->left(), c.textLeft + 3) << c.what;
        // One line, centred between top and bottom.
        EXPECT_NEAR(text->top() + text->height() / 2.0, image.height() / 2.0, 3) << c.what;
        // The icon covers (5, 4) .. (20, 19) and nothing beyond.
        EXPECT_EQ(sameColour(image.pixel(5, 4), kIconColour), c.icon) << c.what;
        EXPECT_EQ(sameColour(image.pixel(20, 19), kIconColour), c.icon) << c.what;
        // (21, 20) is one pixel beyond the icon diagonally.
        EXPECT_FALSE(sameColour(image.pixel(21, 20), kIconColour)) << c.what;
    }
}

TEST_F(ComboTest, ItemColourIsTheItemsOwn) {
    combo->AddItem("HHHH", 0, QColor(0, 0, 255));
    combo->AddItem("HHHH", 0, kTextColour);
    combo->setCurrentIndex(0);
    // Blue text leaves no reddish pixels, so the drawn colour is the selected item's own.
    EXPECT_FALSE(textBounds(renderOwn(combo), combo->width()));
    combo->setCurrentIndex(1);
    EXPECT_TRUE(textBounds(renderOwn(combo), combo->width()));
}

TEST_F(ComboTest, LongTextIsElidedBeforeTheButton) {
    // 80 letters are far wider than the 220-pixel face.
    combo->AddItem(QString(80, QChar('H')), 0, kTextColour);
    combo->setCurrentIndex(0);
    const QImage image = renderOwn(combo, kSentinel);
    const std::optional<QRect> text = textBounds(image, image.width());
    ASSERT_TRUE(text);
    EXPECT_LT(text->right(), image.width() - CMyComboBox::kButtonWidth);
}

TEST_F(ComboTest, ButtonPicturesShowNormalAndPressed) {
    combo->AddItem("Bessel", 0, kTextColour);
    combo->setCurrentIndex(0);
    combo->SetButtonImages(kButtonPressed, kButtonNormal);
    ASSERT_TRUE(combo->hasButtonImages());
    // 11 pixels from the right edge is the middle of the 22-pixel button, halfway down.
    const QPoint inButton(combo->width() - 11, combo->height() / 2);
    EXPECT_TRUE(sameColour(renderOwn(combo).pixel(inButton), kNormalColour));
    // The button fills the right 22 pixels between the top and bottom border.
    EXPECT_TRUE(sameColour(renderOwn(combo).pixel(combo->width() - 22, 1), kNormalColour));
    EXPECT_FALSE(sameColour(renderOwn(combo).pixel(combo->width() - 23, 1), kNormalColour));

    // Pressing in the button opens the list, so the release goes to the list and not to the combo.
    QTest::mousePress(combo, Qt::LeftButton, {}, inButton);
    EXPECT_TRUE(combo->isPressed());
    EXPECT_TRUE(sameColour(renderOwn(combo).pixel(inButton), kPressedColour));
    // Closing the list clears the pressed state and shows the normal picture again.
    combo->hidePopup();  // the release went to the open list
    EXPECT_FALSE(combo->isPressed());
    EXPECT_TRUE(sameColour(renderOwn(combo).pixel(inButton), kNormalColour));
}

TEST_F(ComboTest, OneMissingButtonPictureGivesTheDrawnArrow) {
    combo->AddItem("Bessel", 0, kTextColour);
    combo->setCurrentIndex(0);
    const std::pair<int, int> cases[] = {
        {kButtonPressed, 99}, {99, kButtonNormal}, {0, kButtonNormal}, {kButtonPressed, 0}};
    for (const auto& [pressed, normal] : cases) {
        // Set a working pair first, so each case shows that one bad id drops the button pictures
        // that were in place.
        combo->SetButtonImages(kButtonPressed, kButtonNormal);
        combo->SetButtonImages(pressed, normal);
        EXPECT_FALSE(combo->hasButtonImages()) << pressed << "/" << normal;
        const QImage image = renderOwn(combo, kSentinel);
        int arrow = 0;
        // Skipping the top and bottom rows keeps the border out of the count. The button area must
        // show neither picture and more than 4 pixels of the arrow colour.
        for (int y = 1; y < image.height() - 1; ++y) {
            for (int x = image.width() - CMyComboBox::kButtonWidth; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                EXPECT_FALSE(sameColour(p, kNormalColour) || sameColour(p, kPressedColour));
                arrow += sameColour(p, CMyComboBox::kOwnerTextColor) ? 1 : 0;
            }
        }
        EXPECT_GT(arrow, 4) << pressed << "/" << normal;
    }
}

TEST_F(ComboTest, FaceTracksHoverAndPress) {
    combo->AddItem("Bessel");
    combo->setCurrentIndex(0);
    const QPointF inside(10, 10);
    // The enter event carries the point in combo, host-window and screen coordinates.
    QEnterEvent enter(inside, combo->mapTo(host.get(), inside), combo->mapToGlobal(inside));
    QApplication::sendEvent(combo, &enter);
    EXPECT_TRUE(combo->isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(combo, &leave);
    EXPECT_FALSE(combo->isHovered());
}

class OpenList : public ComboTest {
  protected:
    // Opens the list with four items and waits until its view is visible before recording repaints
    // of its viewport.
    void SetUp() override {
        ComboTest::SetUp();
        for (const char* text : {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct"}) {
            combo->AddItem(text, 0, kTextColour);
        }
        combo->setCurrentIndex(0);
        combo->showPopup();
        ASSERT_TRUE(test::waitUntil([this] {
            QCoreApplication::processEvents();
            return combo->view()->isVisible();
        }));
        viewport = combo->view()->viewport();
        viewport->installEventFilter(&painted);
    }
    // The item's rectangle in viewport coordinates.
    QRect itemRect(int row) const {
        return combo->view()->visualRect(combo->model()->index(row, 0));
    }
    // Sends a button-less move to the vertical centre of `row`, at x 40 unless another x is given.
    void moveTo(int row, int x = 40) {
        const QPointF at(x, itemRect(row).center().y());
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    // Records what the list repaints.
    struct PaintRecorder : QObject {
        QRegion region;
        // Adds up every repainted region and returns false, so painting itself proceeds.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                region += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
    } painted;
    QWidget* viewport = nullptr;
};

TEST_F(OpenList, ItemsAreThirtyPixelsHigh) {
    for (int row = 0; row < 4; ++row) EXPECT_EQ(itemRect(row).height(), 30) << row;
}

TEST_F(OpenList, HotItemFollowsTheMouseAndBothItemsAreRepainted) {
    moveTo(1);
    EXPECT_EQ(combo->hotItem(), 1);
    moveTo(2);
    EXPECT_EQ(combo->hotItem(), 2);
    EXPECT_EQ(combo->previousHotItem(), 1);

    // Pending paints are flushed and the record cleared, so only repaints caused by the next move
    // are checked.
    QCoreApplication::processEvents();
    painted.region = QRegion();
    moveTo(1);  // back to the previously hot item
    EXPECT_EQ(combo->hotItem(), 1);
    EXPECT_EQ(combo->previousHotItem(), 2);
    // Waits until both the new hot item and the one it replaced have been repainted.
    EXPECT_TRUE(test::waitUntil([this] {
        QCoreApplication::processEvents();
        return painted.region.contains(itemRect(1)) && painted.region.contains(itemRect(2));
    }));

    const QImage list = viewport->grab().toImage();
    const QRect hot = itemRect(1);
    const QRect plain = itemRect(2);
    // The hot item has a frame colour at its left edge and a fill colour two pixels in; a plain
    // item shows the face colour at both spots.
    EXPECT_TRUE(sameColour(list.pixel(hot.left(), hot.center().y()), CMyComboBox::kHotFrameColor));
    EXPECT_TRUE(sameColour(list.pixel(hot.left() + 2, hot.top() + 2), CMyComboBox::kHotFillColor));
    EXPECT_TRUE(sameColour(list.pixel(plain.left(), plain.center().y()), CMyComboBox::kFaceColor));
    EXPECT_TRUE(sameColour(list.pixel(plain.left() + 2, plain.top() + 2), CMyComboBox::kFaceColor));
    // Items keep the face's text positions.
    const std::optional<QRect> text = textBounds(list.copy(hot), hot.width());
    ASSERT_TRUE(text);
    EXPECT_GE(text->left(), 5);
    EXPECT_LE(text->left(), 8);
}

TEST_F(OpenList, RightZoneAndHotIconBelongToTheHotItem) {
    combo->SetHotIcon(kIcon);
    const int right = itemRect(1).right();
    // Five pixels from the item's right end counts as the right zone; x 10 does not.
    moveTo(1, right - 5);
    EXPECT_TRUE(combo->hotInRightZone());
    moveTo(1, 10);
    EXPECT_FALSE(combo->hotInRightZone());

    const QImage list = viewport->grab().toImage();
    // Centre of a 16 x 16 icon whose left edge is 18 pixels before the item's end and whose top is
    // 3 pixels down. It is sampled in row 1 (hot) and row 2 (not hot).
    const QPoint iconSpot(right + 1 - 18 + 8, 3 + 8);
    EXPECT_TRUE(sameColour(list.pixel(iconSpot + QPoint(0, itemRect(1).top())), kIconColour));
    EXPECT_FALSE(sameColour(list.pixel(iconSpot + QPoint(0, itemRect(2).top())), kIconColour));
}

TEST(ComboLookTable, FontAndFaceHeightByBracket) {
    struct Case {
        int bracket;
        int font;
        int face;
    };
    // Brackets below 1 get bracket 1's look and brackets above 5 get bracket 5's, as cases 0 and 9
    // show.
    const Case cases[] = {{1, 12, 18}, {2, 14, 23}, {3, 16, 30}, {4, 18, 35},
                          {5, 18, 40}, {0, 12, 18}, {9, 18, 40}};
    for (const Case& c : cases) {
        const ComboLook look = mainWindowComboLook(c.bracket);
        EXPECT_EQ(look.fontPixels, c.font) << c.bracket;
        EXPECT_EQ(look.faceHeight, c.face) << c.bracket;
    }
}

TEST_F(ComboTest, MainWindowLookSetsFontFaceHeightAndButton) {
    // Before `UseMainWindowLook`, the font is 15 pixels in `kItemFace`.
    EXPECT_EQ(combo->itemFont().pixelSize(), 15);
    EXPECT_EQ(combo->itemFont().families().value(0), CMyComboBox::kItemFace);

    // A plain `CMyComboBox` loads the catalogue's pictures, so button images are set for real.
    CMyComboBox real(host.get());  // the catalogue's own pictures
    real.UseMainWindowLook(4);
    EXPECT_EQ(real.itemFont().pixelSize(), 18);
    // After the look for bracket 4, the first font family is this one, followed by a further
    // fallback family.
    EXPECT_EQ(real.itemFont().families().value(0), "宋体");
    EXPECT_TRUE(real.itemFont().families().contains("WenQuanYi Micro Hei"));
    // The face height 35 matches bracket 4 in the look table.
    EXPECT_EQ(real.sizeHint().height(), 35);
    EXPECT_TRUE(real.hasButtonImages());
}

}  // namespace
}  // namespace vexo::ui
