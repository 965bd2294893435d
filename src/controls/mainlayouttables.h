#pragma once

// The numbers of the main window layout, by bracket (index 0 = bracket 1). Internal to
// mainlayout.cpp and pictures.cpp.

#include <array>

namespace vexo::ui::layout_tables {

template <typename T>
using ByBracket = std::array<T, 5>;

struct Strip {
    int x0, pitch, width, frameTop, frameBottom;
};
// [group][bracket]: six, ten, twelve.
inline constexpr std::array<ByBracket<Strip>, 3> kStrips = {{
    {{{52, 200, 160, 464, 667},
      {50, 231, 190, 593, 857},
      {78, 286, 220, 727, 1049},
      {87, 345, 270, 825, 1191},
      {71, 377, 320, 959, 1384}}},
    {{{5, 126, 120, 464, 667},
      {5, 144, 138, 593, 857},
      {7, 180, 172, 727, 1049},
      {8, 216, 206, 825, 1191},
      {9, 234, 223, 959, 1384}}},
    {{{4, 105, 100, 464, 695},
      {10, 119, 115, 593, 891},
      {11, 149, 143, 727, 1090},
      {17, 178, 172, 825, 1239},
      {19, 193, 186, 959, 1436}}},
}};

// Background pictures: models 0 and 5, model 3, every other model.
inline constexpr ByBracket<int> kBackgroundSixTen = {680, 747, 748, 751, 749};
inline constexpr ByBracket<int> kBackgroundModel3 = {555, 565, 566, 600, 555};
inline constexpr ByBracket<int> kBackgroundOther = {151, 457, 426, 601, 750};
struct Size {
    int w, h;
};
inline constexpr ByBracket<Size> kWindowSixTen = {
    {{1264, 674}, {1444, 866}, {1805, 1059}, {2166, 1203}, {2347, 1396}}};
inline constexpr ByBracket<Size> kWindowTwelve = {
    {{1264, 702}, {1444, 900}, {1805, 1100}, {2166, 1251}, {2347, 1450}}};

// Channel buttons: top y; height Scale(24) in brackets 1, 3 and 5 (0 here), else as given.
inline constexpr ByBracket<int> kChannelButtonY = {440, 565, 691, 785, 911};
inline constexpr ByBracket<int> kChannelButtonFixedHeight = {0, 28, 0, 40, 0};

// Small strip rows: width, c0 by group, and row tops (six and ten / twelve).
inline constexpr ByBracket<int> kSmallRowWidth = {44, 51, 62, 76, 81};
inline constexpr std::array<ByBracket<int>, 3> kSmallRowC0 = {{
    {150, 168, 211, 250, 275},
    {72, 82, 103, 123, 134},
    {56, 68, 84, 106, 113},
}};
enum SmallRow { kAttenRow, kMuteRow, kPhaseRow, kLinkRow, kDelayRow };
// [row][sixTen=0 / twelve=1][bracket]
inline constexpr std::array<std::array<ByBracket<int>, 2>, 5> kSmallRowTop = {{
    {{{468, 599, 735, 832, 971}, {469, 600, 735, 835, 971}}},
    {{{588, 755, 923, 1047, 1220}, {597, 763, 927, 1065, 1239}}},
    {{{608, 781, 954, 1083, 1260}, {623, 797, 971, 1111, 1292}}},
    {{{628, 807, 985, 1119, 1300}, {649, 831, 1015, 1157, 1345}}},
    {{{648, 833, 1016, 1155, 1340}, {675, 865, 1059, 1203, 1398}}},
}};
inline constexpr int kTenAttenRowTopBracket5 = 981;

// Gain sliders: s0 by group, y (six and ten / twelve).
inline constexpr std::array<ByBracket<int>, 3> kGainSliderS0 = {{
    {150, 168, 211, 250, 274},
    {70, 79, 100, 119, 130},
    {58, 68, 83, 109, 115},
}};
inline constexpr std::array<ByBracket<int>, 2> kGainSliderY = {{
    {488, 625, 766, 868, 1012},
    {493, 629, 768, 878, 1021},
}};

// Routing matrix: first column x, first row y and row pitch of the buttons. Bracket 1 as the
// console has always had it (model 3 excepted, see mainlayout.cpp); brackets 2..5 fitted to the
// strips with the same structure.
struct Routing {
    int r0, y0, pitch;
};
enum RoutingKind {
    kRoutingSix,
    kRoutingSixAux34Absent,
    kRoutingModel5,
    kRoutingModel3,
    kRoutingTwelve
};
inline constexpr std::array<ByBracket<Routing>, 5> kRouting = {{
    {{{70, 472, 16}, {72, 603, 20}, {105, 740, 25}, {119, 839, 28}, {107, 976, 33}}},
    {{{70, 470, 20}, {72, 601, 26}, {105, 737, 31}, {119, 836, 36}, {107, 972, 41}}},
    {{{8, 472, 16}, {6, 603, 20}, {11, 740, 25}, {13, 839, 28}, {15, 976, 33}}},
    {{{8, 472, 12}, {6, 603, 15}, {11, 740, 19}, {13, 839, 21}, {15, 976, 25}}},
    {{{8, 469, 14}, {15, 599, 18}, {17, 735, 22}, {24, 834, 25}, {27, 969, 28}}},
}};

// Overlay column: x, first y, pitch by group (six, ten, twelve).
inline constexpr ByBracket<int> kOverlayX = {5, 6, 8, 10, 10};
inline constexpr ByBracket<int> kOverlayY = {48, 60, 72, 80, 88};
inline constexpr std::array<ByBracket<int>, 3> kOverlayPitch = {{
    {35, 46, 57, 66, 78},
    {20, 25, 32, 37, 43},
    {16, 21, 26, 31, 35},
}};

// The free placement of the upper face, by bracket.
struct Face {
    int topBar;     // height of the top bar (logo, status, command and window buttons)
    int gap;        // spacing unit
    int graphLeft;  // the response graph: x, width (the plot's 3 decades + 40, and room for
                    // its level labels left of the plot at the larger brackets)
    int graphWidth;
    int gridTop;      // first row of the band grid (below the overlay column)
    int labelColumn;  // width of the band grid's row labels at x = 2
    int masterWidth;  // the master column right of the band grid
    int idRow, fieldRow, bypassRow, rowGap;  // band grid rows
    int captionFont, fieldFont, comboFont, comboHeight;
    int stripFieldFont;  // attenuation and delay boxes of the strips
    Size command, windowButton, logo, linkPicture, overlay, fader;
    int trackWidth, thumbHeight;  // band slider track width and thumb frame height
};
inline constexpr ByBracket<Face> kFace = {{
    {44, 4,  38, 994, 248,      42,       96,        14,       16,       14,       2,  12,
     11, 12, 18, 11,  {80, 22}, {28, 22}, {150, 44}, {18, 18}, {30, 15}, {36, 96}, 24, 12},
    {56, 5,  48, 1120, 316,       48,       110,       18,       20,       18,        3,  15,
     13, 14, 23, 13,   {100, 28}, {35, 28}, {188, 56}, {22, 22}, {38, 20}, {44, 124}, 27, 14},
    {68, 6,  60, 1410, 389,       58,       132,       22,       24,       22,        3,  18,
     16, 16, 30, 16,   {120, 33}, {42, 33}, {225, 68}, {27, 27}, {46, 24}, {52, 150}, 34, 17},
    {76, 7,  70, 1710, 454,       68,       154,       26,       28,       26,        4,  21,
     20, 18, 35, 19,   {140, 38}, {49, 38}, {262, 76}, {32, 32}, {54, 28}, {60, 170}, 41, 20},
    {84, 8,  76, 1850, 515,       78,       170,       28,       32,       28,        4,  24,
     22, 18, 40, 20,   {160, 44}, {56, 44}, {300, 84}, {36, 36}, {60, 32}, {68, 200}, 44, 22},
}};

}  // namespace vexo::ui::layout_tables
