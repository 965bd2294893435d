#pragma once

#include <QColor>
#include <QFont>

namespace vexo::ui {

// DPI bracket of a horizontal screen resolution: 1 up to 109 DPI, 2 for 110-131, 3 for
// 132-157, 4 for 158-187, 5 from 188 up. Every picture and size of the skin is picked by it.
int dpiBracket(int dpiX);

// v x dpiX / 96, as an integer product divided by 96 and truncated.
constexpr int Scale(int v, int dpiX) { return v * dpiX / 96; }

// The screen resolution the skin draws for, read once at start-up and handed to whoever
// draws or lays out (no global). A screen that cannot be read counts as 96 x 96.
struct Skin {
    int dpiX = 96;
    int dpiY = 96;
    int bracket = 1;

    static Skin forDpi(int dpiX, int dpiY);
    // The primary screen's logical resolution, or 96 x 96 without a screen.
    static Skin fromPrimaryScreen();

    int scale(int v) const { return Scale(v, dpiX); }

    // One of five values by bracket, bracket 1 first (a picture set "a/b/c/d/e").
    template <typename T>
    T pick(T b1, T b2, T b3, T b4, T b5) const {
        switch (bracket) {
            case 1:
                return b1;
            case 2:
                return b2;
            case 3:
                return b3;
            case 4:
                return b4;
            default:
                return b5;
        }
    }
};

// The skin's colours.
namespace colours {
inline constexpr QRgb windowBrush = qRgb(45, 45, 48);  // the window and its plain controls
inline constexpr QRgb editBrush = qRgb(63, 63, 70);    // edit boxes and list boxes
inline constexpr QRgb unusedBrush = qRgb(37, 37, 38);  // created with the others, drawn by none
inline constexpr QRgb bright = qRgb(254, 254, 254);
inline constexpr QRgb dim = qRgb(179, 179, 179);
inline constexpr QRgb editText = qRgb(220, 220, 220);
inline constexpr QRgb white = qRgb(255, 255, 255);              // link buttons of linked channels
inline constexpr QRgb captionGrey = qRgb(153, 153, 153);        // texts of the small dialogs
inline constexpr QRgb framePen = qRgb(67, 67, 67);              // channel-strip frames
inline constexpr QRgb frameHighlightPen = qRgb(120, 120, 120);  // the current channel's frame
}  // namespace colours

// The curve colour of channel 0..11 in the response graph and on its overlay button; red for
// any other index.
QColor curveColour(int channel);

// The skin font at `pixelHeight`: the "黑体" face (SimHei) or, where it is missing, the
// nearest CJK sans faces, normal weight.
QFont skinFont(int pixelHeight);

}  // namespace vexo::ui
