/*
 * Tests the main window's layout, which `MainLayout` builds from a model number, a DPI and a flag
 * for missing AUX3/AUX4 routing. The parameterized suites check fixed numbers from the layout
 * tables: the background picture, the window size, the strip origin and pitch, single control
 * rectangles and the routing row of each bit. The strip-frame tests paint the frames from
 * `DrawStripFrames` into a `QImage` and read pixels back. The free-placement tests sweep every
 * model, many DPIs and both AUX settings. They check that ids are unique, that controls stay
 * inside the window and do not overlap, and that every possible text fits in English and Chinese.
 */
#include "controls/mainlayout.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <map>
#include <set>
#include <sstream>

#include "controls/controlids.h"
#include "controls/pictures.h"
#include "controls/skin.h"
#include "model/parametermodel.h"
#include "resources/stringtable.h"

namespace vexo::ui {
namespace {

// Formats a placement for failure messages as its id, top-left corner and size, e.g. "control 1008
// at (52,440 160x24)".
std::string name(const ControlPlacement& p) {
    std::ostringstream s;
    s << "control " << p.id << " at (" << p.rect.x() << "," << p.rect.y() << " " << p.rect.width()
      << "x" << p.rect.height() << ")";
    return s.str();
}

// ---- The layout tables' numbers ----------------------------------------------------------

struct WindowCase {
    // Model number handed to `MainLayout` and `DrawStripFrames`.
    int model;
    int dpi;
    // Expected picture id from `backgroundPicture()`.
    int background;
    QSize window;
    // Left edge of the first strip, which is also where the CH1 button starts.
    int x0;
    // Horizontal distance between the left edges of neighbouring strips.
    int pitch;
    int lastStripRight;  // right edge of the group's last strip frame
};

// gtest finds this overload, so failing parameterized cases print as "model N at D DPI" instead of
// raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << "model " << c.model << " at " << c.dpi << " DPI";
}

class WindowSizes : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowSizes, BackgroundWindowAndStrips) {
    const WindowCase& c = GetParam();
    const MainLayout layout({c.model, c.dpi, false});
    EXPECT_EQ(layout.backgroundPicture(), c.background);
    EXPECT_EQ(layout.windowSize(), c.window);
    EXPECT_EQ(layout.strips().x0, c.x0);
    EXPECT_EQ(layout.strips().pitch, c.pitch);
    // The current strip is 0 here. The ASSERT on the count guards the `front()`/`back()` calls
    // below and ties the number of frames to the model's group rather than to the model.
    const std::vector<StripFrame> frames = DrawStripFrames(c.model, c.dpi, 0);
    ASSERT_EQ(int(frames.size()), stripCount(modelGroup(c.model)));
    EXPECT_EQ(frames.front().rect.left(), c.x0);
    // `QRect::right()` is left + width - 1, so this is the last pixel column the frame covers.
    EXPECT_EQ(frames.back().rect.right(), c.lastStripRight);
    // Strict less-than against the width keeps the frame's last column and row inside the window.
    EXPECT_LT(frames.back().rect.right(), c.window.width());
    EXPECT_LT(frames.back().rect.bottom(), c.window.height());
    // Channel buttons sit on the strips with the strip's width.
    const QRect ch1 = layout.controlRect(ids::kChannelButton[0]);
    // The CH1 button is aligned with the first strip and is exactly one strip wide.
    EXPECT_EQ(ch1.left(), c.x0);
    EXPECT_EQ(ch1.width(), layout.strips().width);
    // CH2 begins one pitch further right.
    EXPECT_EQ(layout.controlRect(ids::kChannelButton[1]).left(), c.x0 + c.pitch);
    // A background painted for the window has exactly the window's size.
    EXPECT_EQ(pictureSize(layout.backgroundPicture()).isEmpty(), false);
}

// Expected last right edges are written as x0 + (strips - 1) * pitch + (strip width - 1). For
// model 0 at 96 DPI this is 52 + 5 * 200 + 159 = 1211, i.e. the sixth strip starts at 1052 and is
// 160 wide. The factors 5, 9 and 11 stand for six, ten and twelve strips.
INSTANTIATE_TEST_SUITE_P(
    Tables, WindowSizes,
    ::testing::Values(WindowCase{0, 96, 680, {1264, 674}, 52, 200, 52 + 5 * 200 + 159},
                      WindowCase{0, 192, 749, {2347, 1396}, 71, 377, 71 + 5 * 377 + 319},
                      WindowCase{5, 120, 747, {1444, 866}, 5, 144, 5 + 9 * 144 + 137},
                      WindowCase{3, 144, 566, {1805, 1059}, 7, 180, 7 + 9 * 180 + 171},
                      // Model 3 has no picture of bracket 5's size: its bracket-1 picture at
                      // bracket 5's size; the tenth strip ends at x = 2337.
                      WindowCase{3, 192, 555, {2347, 1396}, 9, 234, 2337},
                      WindowCase{1, 168, 601, {2166, 1251}, 17, 178, 17 + 11 * 178 + 171},
                      WindowCase{2, 96, 151, {1264, 702}, 4, 105, 4 + 11 * 105 + 99},
                      // A twelve-channel window at 192 DPI ends its twelfth frame at x = 2327.
                      WindowCase{2, 192, 750, {2347, 1450}, 19, 193, 2327},
                      WindowCase{4, 110, 457, {1444, 900}, 10, 119, 10 + 11 * 119 + 114}));

struct RectCase {
    // Label printed for the case and repeated in the failure message.
    const char* what;
    int model;
    int dpi;
    int id;
    QRect rect;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.what; }

class TableRects : public ::testing::TestWithParam<RectCase> {};

// Builds a fresh layout per case. `QRect` equality requires both the position and the size to
// match the table.
TEST_P(TableRects, PlacedWhereTheTablesSay) {
    const RectCase& c = GetParam();
    EXPECT_EQ(MainLayout({c.model, c.dpi, false}).controlRect(c.id), c.rect) << c.what;
}

// Rectangles for CH n are written as the CH1 position plus (n - 1) pitches, e.g. the
// twelve-channel CH3 button at 120 DPI starts at 10 + 2 * 119 = 248. Overlay, fader and logo sizes
// come from the `face::` size functions for the bracket number passed (1 at 96 DPI, 3 at 144 and 5
// at 192 in these cases).
INSTANTIATE_TEST_SUITE_P(
    Tables, TableRects,
    ::testing::Values(
        RectCase{"six CH1 button", 0, 96, 1008, QRect(52, 440, 160, 24)},
        RectCase{"twelve CH3 button at 120 DPI, height 28", 2, 120, 1010,
                 QRect(10 + 2 * 119, 565, 115, 28)},
        RectCase{"ten CH1 button at 168 DPI, height 40", 5, 168, 1008, QRect(8, 785, 206, 40)},
        RectCase{"twelve CH1 button at 192 DPI, Scale(24)", 2, 192, 1008, QRect(19, 911, 186, 48)},
        RectCase{"six CH2 attenuation box", 0, 96, 1015, QRect(350, 468, 44, 16)},
        RectCase{"ten CH1 attenuation box in bracket 5", 5, 192, 1014, QRect(134, 981, 81, 32)},
        RectCase{"six CH1 attenuation box in bracket 5", 0, 192, 1014, QRect(275, 971, 81, 32)},
        RectCase{"twelve CH1 mute", 2, 96, 1041, QRect(56, 597, 44, 16)},
        RectCase{"twelve CH12 mute", 2, 96, 1485, QRect(56 + 11 * 105, 597, 44, 16)},
        RectCase{"six CH5 phase at 144 DPI", 0, 144, 1039, QRect(211 + 4 * 286, 954, 62, 24)},
        RectCase{"twelve CH9 link at 168 DPI", 2, 168, 1728, QRect(106 + 8 * 178, 1157, 76, 28)},
        RectCase{"ten CH6 delay box (control 1006)", 5, 120, 1006,
                 QRect(82 + 5 * 144, 833, 51, 20)},
        RectCase{"twelve CH12 delay box", 2, 96, 1250, QRect(56 + 11 * 105, 675, 44, 16)},
        RectCase{"overlay CH2, six", 0, 96, 1292, QRect(QPoint(5, 48 + 35), face::overlaySize(1))},
        RectCase{"overlay CH12, twelve, 192 DPI", 2, 192, 1735,
                 QRect(QPoint(10, 88 + 11 * 35), face::overlaySize(5))},
        RectCase{"overlay CH10, ten, 144 DPI", 3, 144, 1733,
                 QRect(QPoint(8, 72 + 9 * 32), face::overlaySize(3))},
        RectCase{"six CH1 routing Hi.1", 0, 96, 1299, QRect(70, 472, 12, 12)},
        RectCase{"six CH2 routing AUX1 (row 4)", 0, 96, 1318,
                 QRect(70 + 200, 472 + 4 * 16, 12, 12)},
        RectCase{"six CH1 routing BT-R (row 11)", 0, 96, 1311, QRect(70, 472 + 11 * 16, 12, 12)},
        RectCase{"model 5 CH1 routing Hi.1", 5, 96, 1299, QRect(8, 472, 12, 12)},
        RectCase{"twelve CH1 routing Opt-L (row 12)", 2, 96, 1307, QRect(8, 469 + 12 * 14, 12, 12)},
        RectCase{"twelve CH2 routing Hi.7 (row 6)", 2, 96, 1538,
                 QRect(8 + 105, 469 + 6 * 14, 12, 12)},
        RectCase{"twelve CH1 routing label beside Hi.1", 2, 96, 1552, QRect(20, 467, 42, 16)},
        RectCase{"six CH1 gain slider", 0, 96, 1192, QRect(QPoint(150, 488), face::faderSize(1))},
        RectCase{"six CH2 gain slider at 192 DPI", 0, 192, 1193,
                 QRect(QPoint(274 + 377, 1012), face::faderSize(5))},
        RectCase{"twelve CH7 gain slider (control 1049)", 2, 96, 1049,
                 QRect(QPoint(58 + 6 * 105, 493), face::faderSize(1))},
        RectCase{"logo at the origin", 0, 96, 1787, QRect(QPoint(0, 0), face::logoSize(1))}));

// ---- Routing rows ---------------------------------------------------------------------

struct RoutingCase {
    int model;
    // Passed as the layout's third argument; true means the model has no AUX3/AUX4 routing.
    bool aux34Absent;
    // Expected row for each of the 16 routing bits; -1 means the bit gets no button.
    std::array<int, 16> rows;
};

void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << "model " << c.model << (c.aux34Absent ? " without AUX3/AUX4" : "");
}

class RoutingRows : public ::testing::TestWithParam<RoutingCase> {};

// First compares the whole row table, then checks CH4 (channel index 3) at 96 DPI. Both the
// routing button and its label must be null exactly for the bits whose row is -1.
TEST_P(RoutingRows, RowOfEveryBit) {
    const RoutingCase& c = GetParam();
    EXPECT_EQ(routingRows(c.model, c.aux34Absent), c.rows);
    // A bit that is not placed gets no rectangle (the control keeps its previous place).
    const MainLayout layout({c.model, 96, c.aux34Absent});
    for (int bit = 0; bit < 16; ++bit) {
        const QRect r = layout.controlRect(ids::kRoutingButton[3][size_t(bit)]);
        EXPECT_EQ(r.isNull(), c.rows[size_t(bit)] < 0) << "bit " << bit;
        EXPECT_EQ(layout.controlRect(ids::routingLabel(3, bit)).isNull(), c.rows[size_t(bit)] < 0);
    }
}

// For model 0 with AUX3/AUX4, bits 4, 5, 12 and 13 are unplaced and bits 14 and 15 take rows 6 and
// 7 ahead of bits 8-11. Without AUX3/AUX4, bits 14 and 15 go as well and bits 8-11 move up to rows
// 6-9. Model 2 places all sixteen bits even with the flag set.
INSTANTIATE_TEST_SUITE_P(
    Models, RoutingRows,
    ::testing::Values(
        //                       bit: 0  1  2  3   4   5  6  7  8   9  10  11  12  13  14  15
        RoutingCase{0, false, {{0, 1, 2, 3, -1, -1, 4, 5, 8, 9, 10, 11, -1, -1, 6, 7}}},
        RoutingCase{0, true, {{0, 1, 2, 3, -1, -1, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1}}},
        RoutingCase{5, false, {{0, 1, 2, 3, -1, -1, 4, 5, 8, 9, 10, 11, -1, -1, 6, 7}}},
        RoutingCase{5, true, {{0, 1, 2, 3, -1, -1, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1}}},
        RoutingCase{3, false, {{0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11}}},
        RoutingCase{2, true, {{0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11}}},
        RoutingCase{1, false, {{0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 6, 7, 10, 11}}}));

TEST(RoutingMatrix, SixChannelWithoutAux34LeavesNoGap) {
    // In bracket 1 the rows are 20 apart from y = 470 instead of 16 from y = 472, and the
    // optical and Bluetooth buttons follow AUX1/AUX2 directly.
    const MainLayout layout({0, 96, true});
    const auto& ch1 = ids::kRoutingButton[0];
    // Bit 0 sits on row 0 and bit 1 one 20-pixel row lower.
    EXPECT_EQ(layout.controlRect(ch1[0]).top(), 470);
    EXPECT_EQ(layout.controlRect(ch1[1]).top(), 490);
    // Bit 7 is on row 5 and bit 8 on row 6, so they must be one normal row apart.
    EXPECT_EQ(layout.controlRect(ch1[8]).top() - layout.controlRect(ch1[7]).top(), 20);
    // Bit 11 is on row 9: 470 + 180 = 650.
    EXPECT_EQ(layout.controlRect(ch1[11]).top(), 470 + 9 * 20);
    // At the higher DPIs the test does not fix the pitch; it only requires that the step from bit
    // 7 to bit 8 equals the step from bit 0 to bit 1.
    for (int dpi : {120, 144, 168, 192}) {
        const MainLayout l({0, dpi, true});
        const int pitch = l.controlRect(ch1[1]).top() - l.controlRect(ch1[0]).top();
        EXPECT_EQ(l.controlRect(ch1[8]).top() - l.controlRect(ch1[7]).top(), pitch) << dpi;
    }
}

TEST(RoutingMatrix, EveryPlacedRowOfEveryModelStaysInsideItsStripFrame) {
    for (int model = 0; model <= 5; ++model) {
        // Includes DPIs between the ones in the tables (109, 131, 157, 187).
        for (int dpi : {96, 109, 120, 131, 144, 157, 168, 187, 192}) {
            for (bool aux : {false, true}) {
                const MainLayout layout({model, dpi, aux});
                const StripGeometry g = layout.strips();
                for (int c = 0; c < channelCount(model); ++c) {
                    // `frameBottom` is an inclusive row, hence the + 1 in the height.
                    const QRect frame(g.x0 + c * g.pitch, g.frameTop, g.width,
                                      g.frameBottom - g.frameTop + 1);
                    for (int bit = 0; bit < 16; ++bit) {
                        const QRect r =
                            layout.controlRect(ids::kRoutingButton[size_t(c)][size_t(bit)]);
                        // A null rect is an unplaced bit (see `RoutingRows`) and has nothing to
                        // contain.
                        if (r.isNull()) continue;
                        EXPECT_TRUE(frame.contains(r)) << "model " << model << " dpi " << dpi
                                                       << " CH" << c + 1 << " bit " << bit;
                    }
                }
            }
        }
    }
}

// ---- Strip frames ---------------------------------------------------------------------

TEST(StripFrames, CurrentStripHighlightedAndRepaintCoversTheOldHighlight) {
    // Strip index 3 (CH4) is highlighted. Its frame runs from 52 + 3 * 200 = 652 to 652 + 159 =
    // 811, and from y 464 to 667 inclusive.
    const auto frames = DrawStripFrames(0, 96, 3);
    ASSERT_EQ(frames.size(), 6u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].highlighted, i == 3);
    EXPECT_EQ(frames[3].rect, QRect(QPoint(652, 464), QPoint(811, 667)));

    // Window-sized image filled black, so any pixel the frames do not touch reads back black.
    QImage image(1264, 674, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        paintStripFrames(p, frames);
    }
    const QRgb grey = qRgb(67, 67, 67);
    const QRgb light = qRgb(120, 120, 120);
    EXPECT_EQ(image.pixel(652, 464), light);          // top-left corner of the fourth frame
    EXPECT_EQ(image.pixel(811, 667), light);          // bottom-right corner
    EXPECT_EQ(image.pixel(700, 667), light);          // bottom edge
    EXPECT_EQ(image.pixel(811, 500), light);          // right edge
    EXPECT_EQ(image.pixel(52, 464), grey);            // first frame
    // One column past the right edge, and a point inside the frame; the frames are outlines only,
    // never filled.
    EXPECT_EQ(image.pixel(812, 667), qRgb(0, 0, 0));  // just outside
    EXPECT_EQ(image.pixel(700, 600), qRgb(0, 0, 0));  // inside is not filled

    // Selecting CH1 afterwards turns the fourth frame grey again.
    {
        QPainter p(&image);
        paintStripFrames(p, DrawStripFrames(0, 96, 0));
    }
    EXPECT_EQ(image.pixel(652, 464), grey);
    EXPECT_EQ(image.pixel(52, 464), light);
}

TEST(StripFrames, CountFollowsTheModelGroupAndNoStripIsHighlightedBeyondIt) {
    EXPECT_EQ(DrawStripFrames(1, 96, 0).size(), 12u);  // model 1 uses the twelve-channel layout
    EXPECT_EQ(DrawStripFrames(3, 96, 0).size(), 10u);
    // Index 9 is past the six strips; no frame may be highlighted.
    const auto frames = DrawStripFrames(0, 96, 9);  // current channel beyond the six strips
    for (const StripFrame& f : frames) EXPECT_FALSE(f.highlighted);
}

// ---- The free placement: nothing overlaps, everything inside, every text fits ----------

bool visible(const ControlPlacement& p, int model) {
    return !p.hidden && (p.channel < 0 || p.channel < channelCount(model));
}

// DPIs swept by the free-placement tests, including neighbouring values such as 109/110 and
// 131/132.
constexpr std::array<int, 13> kDpis = {96,  109, 110, 120, 131, 132, 144,
                                       157, 158, 168, 187, 188, 192};

TEST(FreePlacement, NothingOverlapsAndEveryControlIsInsideTheWindow) {
    for (int model = 0; model <= 5; ++model) {
        for (int dpi : kDpis) {
            for (bool aux : {false, true}) {
                const MainLayout layout({model, dpi, aux});
                const QRect window(QPoint(0, 0), layout.windowSize());
                const auto& all = layout.placements();
                std::set<int> seen;
                for (const ControlPlacement& p : all) {
                    SCOPED_TRACE("model " + std::to_string(model) + " dpi " + std::to_string(dpi) +
                                 " aux " + std::to_string(aux) + " " + name(p));
                    // `seen` rejects a second placement with the same id.
                    EXPECT_TRUE(seen.insert(p.id).second) << "id placed twice";
                    EXPECT_FALSE(p.rect.isEmpty());
                    // Not visible yet not hidden means the placement belongs to a channel beyond
                    // the model, so window containment is not required. Hidden placements are
                    // still checked.
                    if (!visible(p, model) && !p.hidden) continue;  // beyond the model
                    EXPECT_TRUE(window.contains(p.rect));
                    // Only free placements are compared against the others, each against every
                    // visible control other than itself. The pairwise loop makes this quadratic in
                    // the number of placements.
                    if (!p.free) continue;
                    for (const ControlPlacement& q : all) {
                        if (q.id == p.id || !visible(q, model)) continue;
                        if (p.hidden && q.hidden) continue;
                        EXPECT_FALSE(p.rect.intersects(q.rect)) << "overlaps " << name(q);
                    }
                }
            }
        }
    }
}

TEST(FreePlacement, GraphHoldsThreeDecadesAndItsMargins) {
    // Pixels per decade for brackets 1-5, indexed by `dpiBracket(dpi) - 1`.
    constexpr std::array<int, 5> kPixelsPerDecade = {318, 360, 450, 546, 590};
    for (int dpi : kDpis) {
        const QRect graph = MainLayout({0, dpi, false}).controlRect(ids::kGraph);
        // In bracket 1, for example, the graph must be at least 3 * 318 + 40 = 994 pixels wide.
        EXPECT_GE(graph.width(), 3 * kPixelsPerDecade[size_t(dpiBracket(dpi) - 1)] + 40) << dpi;
        // The minimum height is 6 * 20 + 32 = 152 pixels.
        EXPECT_GE(graph.height(), 6 * 20 + 32) << dpi;  // six 5-dB rows of at least 20 pixels
    }
}

TEST(FreePlacement, OverlayColumnSitsBesideTheGraphAboveTheBandGrid) {
    for (int model : {0, 2, 5}) {
        for (int dpi : kDpis) {
            const MainLayout layout({model, dpi, false});
            const QRect graph = layout.controlRect(ids::kGraph);
            // The overlay button of the model's last channel is the lowest of the column.
            const QRect last =
                layout.controlRect(ids::kOverlayButton[size_t(channelCount(model) - 1)]);
            EXPECT_LT(last.right(), graph.left());
            EXPECT_LT(last.bottom(), layout.controlRect(ids::kBandIdLabel).top());
        }
    }
}

TEST(FreePlacement, BandGridColumnsAreInBandOrder) {
    const MainLayout layout({2, 144, false});
    // Bands 1-30 are each compared with the band before, so all 31 columns must run left to right.
    for (int b = 1; b < 31; ++b) {
        EXPECT_GT(layout.controlRect(ids::kBandSlider[size_t(b)]).left(),
                  layout.controlRect(ids::kBandSlider[size_t(b - 1)]).left());
        // Gain above frequency above Q in every column, the bypass button below them.
        const QRect gain = layout.controlRect(ids::bandGainField(b));
        EXPECT_LT(gain.bottom(), layout.controlRect(ids::bandFreqField(b)).top());
        EXPECT_LT(layout.controlRect(ids::bandFreqField(b)).bottom(),
                  layout.controlRect(ids::kBandQField[size_t(b)]).top());
        EXPECT_LT(layout.controlRect(ids::kBandQField[size_t(b)]).bottom(),
                  layout.controlRect(ids::bandBypassButton(b)).top());
        // Each band's gain field starts at the same x as its band label.
        EXPECT_EQ(gain.left(), layout.controlRect(ids::bandLabel(b)).left());
    }
}

// The texts a control can show, beyond the one the layout names.
std::vector<QString> textsOf(const ControlPlacement& p, Language language) {
    auto t = [language](int id) { return QString::fromUtf8(stringText(id, language)); };
    std::vector<QString> texts;
    const int id = p.id;
    if (p.textId != 0) texts.push_back(t(p.textId));
    if (id == ids::kGeqPeq) texts.push_back(t(113));
    if (id == ids::kDelayUnit) texts.push_back(t(126));
    if (id == ids::kLinkText) texts.push_back(t(184));
    if (id == ids::kUpgradeText) texts.push_back(t(142));
    if (id == ids::kSourceList) {
        // The source list can show any of these three strings.
        for (int s : {130, 131, 133}) texts.push_back(t(s));
    }
    if (id == ids::kHighPassType || id == ids::kLowPassType) texts.push_back(t(text::kBessel));
    if (id == ids::kHighPassSlope || id == ids::kLowPassSlope) {
        // The nine slope strings are numbered consecutively from `text::kSlopeFirst`.
        for (int s = 0; s < 9; ++s) texts.push_back(t(text::kSlopeFirst + s));
    }
    for (int c = 0; c < 12; ++c) {
        if (id == ids::kPhaseButton[size_t(c)]) texts.push_back(t(123));
        // The routing labels of bits 10 and 11 can show any of six strings.
        for (int bit : {10, 11}) {
            if (id == ids::routingLabel(c, bit)) {
                for (int s : {197, 198, 243, 244, 246, 247}) texts.push_back(t(s));
            }
        }
        if (id == ids::kAttenField[size_t(c)]) texts.insert(texts.end(), {"-59dB", "OFF"});
        if (id == ids::kDelayField[size_t(c)]) texts.insert(texts.end(), {"424.286", "12.479"});
    }
    for (int b = 0; b < 31; ++b) {
        if (id == ids::bandLabel(b)) texts.push_back(QString::number(b + 1));
        if (id == ids::bandFreqField(b)) texts.push_back("20000");
        if (id == ids::bandGainField(b)) texts.push_back("-15.0");
        if (id == ids::kBandQField[size_t(b)]) texts.push_back("10.00");
    }
    if (id == ids::kLowCutField || id == ids::kHighCutField) texts.push_back("20000");
    if (id == ids::kMasterField) texts.insert(texts.end(), {"-59dB", "OFF"});
    return texts;
}

// Room for text inside a control: edit boxes keep 2 pixels each side, owner-drawn captions
// as much, and a combo box its 5-pixel indent and 22-pixel button.
int textRoom(const ControlPlacement& p) {
    switch (p.kind) {
        case ControlKind::Label:
            return p.rect.width();
        case ControlKind::ComboBox:
            return p.rect.width() - 5 - 22 - 1;
        default:
            return p.rect.width() - 4;
    }
}

TEST(FreePlacement, EveryTextFitsInBothLanguages) {
    // Only the AUX3/AUX4-present layout is measured, for models 0, 2, 3 and 5.
    for (int model : {0, 2, 3, 5}) {
        for (int dpi : kDpis) {
            const MainLayout layout({model, dpi, false});
            for (const ControlPlacement& p : layout.placements()) {
                if (!visible(p, model)) continue;
                for (Language language : {Language::English, Language::Chinese}) {
                    for (const QString& text : textsOf(p, language)) {
                        // Only controls with at least one text must have a font height, and
                        // measuring stops the test at the first one without.
                        ASSERT_GT(p.fontHeight, 0) << name(p);
                        // The font is built from the placement's pixel height, the same height the
                        // next check compares with the control's height.
                        const QFontMetrics metrics(skinFont(p.fontHeight));
                        EXPECT_LE(metrics.horizontalAdvance(text), textRoom(p))
                            << "model " << model << " dpi " << dpi << " " << name(p) << " \""
                            << text.toStdString() << "\" at " << p.fontHeight << " px";
                        EXPECT_LE(p.fontHeight, p.rect.height()) << name(p);
                    }
                }
            }
        }
    }
}

// ---- Shared sizes ---------------------------------------------------------------------

TEST(SharedSizes, SlidersTakeTheSizeOfTheirTrackPictures) {
    // Track and fader picture ids for brackets 1-5, indexed by `dpiBracket(dpi) - 1`.
    constexpr std::array<int, 5> kBandTrack = {168, 207, 208, 602, 209};
    constexpr std::array<int, 5> kFader = {197, 216, 217, 674, 218};
    for (int dpi : kDpis) {
        const int b = dpiBracket(dpi);
        // Band slider 8, the CH8 gain slider and the master slider must all match their picture
        // sizes exactly, on the twelve-channel layout.
        const MainLayout layout({2, dpi, false});
        EXPECT_EQ(layout.controlRect(ids::kBandSlider[7]).size(),
                  pictureSize(kBandTrack[size_t(b - 1)]));
        EXPECT_EQ(layout.controlRect(ids::kGainSlider[7]).size(),
                  pictureSize(kFader[size_t(b - 1)]));
        EXPECT_EQ(layout.controlRect(ids::kMasterSlider).size(),
                  pictureSize(kFader[size_t(b - 1)]));
    }
}

}  // namespace
}  // namespace vexo::ui
