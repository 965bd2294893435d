#pragma once

#include <QSize>

#include "controls/pictures.h"

class QPainter;

namespace vexo::ui {

// Paints the recipe of `info` over (0, 0, size) on a transparent surface: the console's flat
// dark look, with states that read at a glance (lit routes, red mutes, amber bypasses, the
// current channel in the accent blue).
void paintPicture(QPainter& painter, const PictureInfo& info, QSize size);

}  // namespace vexo::ui
