#pragma once

#include <QPixmap>
#include <QSize>

namespace vexo::ui {

// The picture catalogue: every picture number the console uses maps to a drawing recipe
// (its role, its state and its size for its DPI bracket), painted with QPainter. No art is
// stored: each call paints the picture anew.

// The picture `id` at its own size; a null pixmap for an unknown number.
QPixmap picture(int id);

// The size of picture `id` (what picture(id).size() would give), without painting it.
QSize pictureSize(int id);

}  // namespace vexo::ui
