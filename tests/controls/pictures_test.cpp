/*
 * Checks the picture catalogue as a whole. It confirms that every number the console's windows
 * name is listed and kept sorted, that each picture paints a varied pixmap at the size pictureSize
 * reports, that unknown numbers give null results, and that repeated requests share one cached
 * pixmap. Parameterised suites then check each background's size per bracket and compare lit
 * states against quiet states using meanColour. A last test builds MainLayout at one resolution
 * per bracket and compares the logo, link and overlay sizes with the rectangles of the controls
 * that show them.
 */
#include "controls/pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "controls/mainlayout.h"
#include "controls/skin.h"

namespace vexo::ui {
namespace {

// Every picture number the console's windows name, by group (the five brackets' numbers, or
// one number where a picture has one size).
const std::vector<int> kNamedPictures = {
    // backgrounds
    680, 747, 748, 751, 749, 555, 565, 566, 600, 151, 457, 426, 601, 750,
    // link status and logo
    192, 429, 430, 660, 431, 193, 432, 433, 661, 434, 685, 696, 728, 734, 745,
    // sliders and the combo button
    168, 207, 208, 602, 209, 282, 352, 353, 603, 354, 197, 216, 217, 674, 218, 202,
    // routing, mix switch, command, phase
    238, 366, 367, 664, 368, 239, 372, 373, 666, 374, 314, 417, 418, 606, 419, 199, 200, 229, 511,
    512, 671, 534,
    // link buttons
    268, 460, 475, 646, 518, 240, 461, 476, 647, 519, 241, 462, 477, 648, 520, 242, 463, 478, 649,
    521, 243, 464, 479, 650, 522, 244, 465, 480, 651, 523, 245, 466, 481, 652, 524, 246, 467, 482,
    653, 525, 247, 468, 483, 654, 526, 436, 469, 484, 655, 527, 437, 470, 485, 656, 528, 438, 471,
    486, 657, 529, 439, 472, 487, 658, 530,
    // bridge, mute, minimise, close
    551, 552, 553, 644, 554, 266, 458, 473, 643, 516, 267, 459, 474, 645, 517, 165, 364, 501, 668,
    531, 167, 365, 502, 669, 532, 276, 399, 400, 613, 401, 277, 402, 403, 614, 404, 274, 387, 388,
    609, 389, 275, 390, 391, 610, 392,
    // channel buttons
    682, 695, 704, 733, 681, 694, 703, 732, 561, 569, 572, 663, 575, 559, 567, 570, 662, 573, 263,
    507, 508, 515, 261, 503, 504, 513,
    // overlay buttons
    249, 347, 727, 638, 349, 248, 323, 707, 626, 325, 250, 326, 716, 627, 328, 251, 329, 717, 628,
    331, 252, 332, 718, 629, 334, 253, 335, 719, 630, 337, 254, 338, 720, 631, 340, 255, 341, 721,
    632, 343, 256, 344, 722, 633, 346, 440, 441, 723, 634, 443, 444, 445, 724, 635, 447, 448, 449,
    711, 636, 451, 452, 453, 714, 637, 455,
    // band bypass
    161, 320, 321, 605, 322, 177, 317, 318, 604, 319,
    // dialogs
    299, 558, 300, 393, 394, 598, 395, 301, 396, 397, 599, 398, 683, 686, 687, 688, 689, 684, 690,
    691, 692, 693};

// Only membership is checked, so the catalogue may hold more numbers than kNamedPictures; the sort
// check matters to callers that search pictureIds in order.
TEST(Pictures, TheCatalogueKnowsEveryPictureTheConsoleNames) {
    const std::set<int> known(pictureIds().begin(), pictureIds().end());
    for (int id : kNamedPictures) EXPECT_TRUE(known.count(id)) << "picture " << id;
    EXPECT_TRUE(std::is_sorted(pictureIds().begin(), pictureIds().end()));
}

TEST(Pictures, EveryPicturePaintsAtItsStatedSize) {
    for (int id : pictureIds()) {
        const QSize size = pictureSize(id);
        // ASSERT returns from the whole test, so the first picture with an empty size or null
        // pixmap ends the loop and later numbers go unchecked.
        ASSERT_FALSE(size.isEmpty()) << id;
        const QPixmap pixmap = picture(id);
        ASSERT_FALSE(pixmap.isNull()) << id;
        EXPECT_EQ(pixmap.size(), size) << id;
        // Something was painted: not one flat colour.
        const QImage image = pixmap.toImage();
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        // Rows are sampled every height/16 (at least 1), and every column of each sampled row is
        // read. For a 674-high background that means every 42nd row; the search stops at the first
        // pixel unlike the top-left one.
        for (int y = 0; y < image.height() && !varied; y += std::max(1, image.height() / 16)) {
            for (int x = 0; x < image.width() && !varied; ++x) varied = image.pixel(x, y) != first;
        }
        EXPECT_TRUE(varied) << "picture " << id << " is blank";
    }
}

TEST(Pictures, UnknownNumbersGiveNothing) {
    // 150 lies just below the lowest listed number, 151. Zero, negative and far-out numbers must
    // all give a null pixmap, an empty size and no info.
    for (int id : {0, -1, 1, 150, 9999}) {
        EXPECT_TRUE(picture(id).isNull()) << id;
        EXPECT_TRUE(pictureSize(id).isEmpty()) << id;
        EXPECT_FALSE(pictureInfo(id).has_value()) << id;
    }
    // Even a known number gives nothing when the requested size is empty.
    EXPECT_TRUE(pictureAt(238, QSize()).isNull());
}

struct BackgroundCase {
    int id;
    QSize size;
};

// Makes gtest name each case by its picture number rather than printing the raw bytes of the
// struct.
void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << "picture " << c.id; }

class Backgrounds : public ::testing::TestWithParam<BackgroundCase> {};

// Each listed number must have both the size given and the MainBackground role.
TEST_P(Backgrounds, HaveTheWindowSizeOfTheirBracket) {
    EXPECT_EQ(pictureSize(GetParam().id), GetParam().size);
    EXPECT_EQ(pictureInfo(GetParam().id)->role, PictureRole::MainBackground);
}

// The 680 and 151 groups have five sizes each, for brackets 1 to 5. The 555 group lists only four,
// matching 680's first four sizes, so its bracket-5 size is covered by the pictureAt test below.
INSTANTIATE_TEST_SUITE_P(
    Table, Backgrounds,
    ::testing::Values(BackgroundCase{680, {1264, 674}}, BackgroundCase{747, {1444, 866}},
                      BackgroundCase{748, {1805, 1059}}, BackgroundCase{751, {2166, 1203}},
                      BackgroundCase{749, {2347, 1396}}, BackgroundCase{555, {1264, 674}},
                      BackgroundCase{565, {1444, 866}}, BackgroundCase{566, {1805, 1059}},
                      BackgroundCase{600, {2166, 1203}}, BackgroundCase{151, {1264, 702}},
                      BackgroundCase{457, {1444, 900}}, BackgroundCase{426, {1805, 1100}},
                      BackgroundCase{601, {2166, 1251}}, BackgroundCase{750, {2347, 1450}}));

// 555 has no bracket-5 picture, so pictureAt draws it at 749's size. The result must match 749
// pixel for pixel, and it must differ from 555's own picture scaled up, which shows the panels are
// redrawn rather than stretched.
TEST(Pictures, Model3InBracket5IsPaintedWithBracket5sPanelsNotStretched) {
    const QImage model3 = pictureAt(555, QSize(2347, 1396)).toImage();
    const QImage others = picture(749).toImage();
    ASSERT_EQ(model3.size(), others.size());
    EXPECT_TRUE(model3 == others);
    EXPECT_FALSE(pictureAt(555, QSize(2347, 1396)).toImage() ==
                 picture(555).scaled(2347, 1396).toImage());
}

// Equal cacheKeys show that the same pixmap data came back. The different key for 90x30 shows that
// the cache is keyed by number and size together, not by number alone.
TEST(Pictures, RepeatedRequestsComeFromTheCache) {
    EXPECT_EQ(picture(238).cacheKey(), picture(238).cacheKey());
    EXPECT_EQ(pictureAt(200, QSize(100, 30)).cacheKey(), pictureAt(200, QSize(100, 30)).cacheKey());
    EXPECT_NE(pictureAt(200, QSize(100, 30)).cacheKey(), pictureAt(200, QSize(90, 30)).cacheKey());
}

// Each slider thumb is one strip of three equal bands: normal, released and pressed, from the top.
// A 90-high strip gives fh 30, with bands at rows 0, 30 and 60.
TEST(Pictures, ThumbStripHoldsThreeFramesThatDiffer) {
    for (int id : {282, 352, 353, 603, 354}) {
        const QImage strip = picture(id).toImage();
        ASSERT_EQ(strip.height() % 3, 0) << id;
        const int fh = strip.height() / 3;
        const QImage normal = strip.copy(0, 0, strip.width(), fh);
        const QImage released = strip.copy(0, fh, strip.width(), fh);
        const QImage pressed = strip.copy(0, 2 * fh, strip.width(), fh);
        EXPECT_FALSE(normal == pressed) << id;
        EXPECT_FALSE(normal == released) << id;
        // Three stacked frames make a tall strip, so height below width would mean the frames lie
        // side by side.
        EXPECT_GE(strip.height(), strip.width()) << "frames stack vertically";
    }
}

// The mean colour over the middle of a picture.
QColor meanColour(int id) {
    // Averages only the middle half in each dimension, to keep borders out. For a 100x40 picture
    // that is x 25..74 and y 10..29, which is 1000 pixels; alpha is ignored.
    const QImage image = picture(id).toImage();
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    }
    // Integer division truncates each channel's mean.
    return QColor(int(r / n), int(g / n), int(b / n));
}

// `on` is the picture of the lit state and `off` that of the quiet state; `what` names the case in
// failures.
struct ContrastCase {
    const char* what;
    int on;
    int off;
};

void PrintTo(const ContrastCase& c, std::ostream* os) { *os << c.what; }

class StateContrast : public ::testing::TestWithParam<ContrastCase> {};

// A lit state reads at a glance: clearly brighter or more saturated than its quiet state.
TEST_P(StateContrast, OnStateStandsOut) {
    const QColor on = meanColour(GetParam().on);
    const QColor off = meanColour(GetParam().off);
    // Sum of per-channel differences. For example, on (200,60,60) against off (120,60,60) gives
    // 80, which fails the 90 floor.
    const int distance = std::abs(on.red() - off.red()) + std::abs(on.green() - off.green()) +
                         std::abs(on.blue() - off.blue());
    EXPECT_GE(distance, 90) << GetParam().what;
    // Distance alone would pass a lit state that is darker, so saturation plus value must also
    // rise.
    EXPECT_GT(on.hsvSaturation() + on.value(), off.hsvSaturation() + off.value())
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(States, StateContrast,
                         ::testing::Values(ContrastCase{"routing set, bracket 1", 238, 239},
                                           ContrastCase{"routing set, bracket 5", 368, 374},
                                           ContrastCase{"muted output", 165, 167},
                                           ContrastCase{"muted, b4", 668, 669},
                                           ContrastCase{"bypassed band", 161, 177},
                                           ContrastCase{"selected channel, six", 681, 682},
                                           ContrastCase{"selected channel, twelve", 513, 515},
                                           ContrastCase{"bridge on", 266, 267},
                                           ContrastCase{"linked CH", 240, 268},
                                           ContrastCase{"overlay shown", 250, 249}));

// The muted test uses the mean over the middle, while the bypass test reads only the centre pixel,
// where the lamp must have high red, medium green and low blue.
TEST(Pictures, MutedIsRedAndBypassIsAmber) {
    const QColor muted = meanColour(165);
    EXPECT_GT(muted.red(), muted.green() + 60);
    const QImage bypass = picture(161).toImage();
    const QColor led = QColor::fromRgba(bypass.pixel(bypass.width() / 2, bypass.height() / 2));
    EXPECT_GT(led.red(), 200);
    EXPECT_GT(led.green(), 120);
    EXPECT_LT(led.blue(), 100);
}

// All twelve link pictures must differ in mean colour; the set drops duplicates, so any two equal
// means leave fewer than 12.
TEST(Pictures, LinkGroupsAndOverlaysAreDistinct) {
    std::set<QRgb> groups;
    for (int id : {240, 241, 242, 243, 244, 245, 246, 247, 436, 437, 438, 439}) {
        groups.insert(meanColour(id).rgb());
    }
    EXPECT_EQ(groups.size(), 12u);
    // An overlay that is on carries its channel's curve colour on its edge.
    const QImage ch3 = picture(251).toImage();
    const QColor edge = QColor::fromRgba(ch3.pixel(ch3.width() / 2, 0));
    const QColor curve = curveColour(2);
    EXPECT_LT(std::abs(edge.red() - curve.red()) + std::abs(edge.green() - curve.green()) +
                  std::abs(edge.blue() - curve.blue()),
              60);
}

TEST(Pictures, PicturesShownAtTheirOwnSizeFitTheirPlaces) {
    // These five resolutions fall one into each bracket, 1 to 5, so b-1 indexes the five-entry
    // arrays.
    for (int dpi : {96, 120, 144, 168, 192}) {
        const int b = dpiBracket(dpi);
        const MainLayout layout({0, dpi, false});
        constexpr std::array<int, 5> kLogo = {685, 696, 728, 734, 745};
        constexpr std::array<int, 5> kLink = {192, 429, 430, 660, 431};
        // The logo must match its control's rectangle exactly, the link picture need only fit
        // inside its control, and the overlay picture must match its control exactly.
        EXPECT_EQ(pictureSize(kLogo[size_t(b - 1)]), layout.controlRect(1787).size());
        const QSize link = pictureSize(kLink[size_t(b - 1)]);
        EXPECT_LE(link.width(), layout.controlRect(1266).width());
        EXPECT_LE(link.height(), layout.controlRect(1266).height());
        constexpr std::array<int, 5> kOverlay = {248, 323, 707, 626, 325};
        EXPECT_EQ(pictureSize(kOverlay[size_t(b - 1)]), layout.controlRect(1291).size());
    }
}

}  // namespace
}  // namespace vexo::ui
