/*
 * Maps a screen's horizontal DPI to one of five brackets and builds Skin values from it, falling
 * back to 96 x 96 when there is no GUI application, no primary screen or a non-positive reading.
 * It also supplies the per-channel curve colours and the skin font, both independent of the Skin
 * state.
 */
#include "controls/skin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <array>

namespace vexo::ui {

// Upper bounds are inclusive: 96 DPI gives 1, 110 and 120 give 2, 144 gives 3, 200 gives 5.
int dpiBracket(int dpiX) {
    if (dpiX <= 109) return 1;
    if (dpiX <= 131) return 2;
    if (dpiX <= 157) return 3;
    if (dpiX <= 187) return 4;
    return 5;
}

Skin Skin::forDpi(int dpiX, int dpiY) { return Skin{dpiX, dpiY, dpiBracket(dpiX)}; }

Skin Skin::fromPrimaryScreen() {
    // primaryScreen is only asked when the running application is a QGuiApplication; a core-only
    // application, or none, leaves the screen null.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (screen == nullptr) return forDpi(96, 96);
    // Logical DPI is rounded, so 143.6 becomes 144 and falls in bracket 3.
    const int x = qRound(screen->logicalDotsPerInchX());
    const int y = qRound(screen->logicalDotsPerInchY());
    // A zero or negative reading would make Scale return zero or negative sizes, so it falls back
    // to 96 as well.
    if (x <= 0 || y <= 0) return forDpi(96, 96);
    return forDpi(x, y);
}

QColor curveColour(int channel) {
    static constexpr std::array<QRgb, 12> kColours = {
        qRgb(255, 0, 0),   qRgb(200, 0, 200),  qRgb(200, 0, 100), qRgb(0, 200, 200),
        qRgb(200, 100, 0), qRgb(100, 0, 200),  qRgb(255, 255, 0), qRgb(0, 128, 0),
        qRgb(43, 46, 170), qRgb(68, 115, 200), qRgb(8, 153, 86),  qRgb(193, 204, 15)};
    // Negative and too-large indexes both get red, the same colour as channel 0.
    if (channel < 0 || channel >= int(kColours.size())) return QColor(255, 0, 0);
    return QColor(kColours[size_t(channel)]);
}

QFont skinFont(int pixelHeight) {
    QFont font;
    font.setFamilies({QStringLiteral("SimHei"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    // Qt rejects pixel sizes of zero or less, so such heights are raised to 1.
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    return font;
}

}  // namespace vexo::ui
