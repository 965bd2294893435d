// Placeholder until the picture catalogue lands: every picture is a flat grey square.
#include "controls/pictures.h"

namespace vexo::ui {

QPixmap picture(int) {
    QPixmap p(16, 16);
    p.fill(Qt::gray);
    return p;
}

QSize pictureSize(int) { return {16, 16}; }

}  // namespace vexo::ui
