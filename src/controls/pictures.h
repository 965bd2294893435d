#pragma once

#include <QPixmap>
#include <QSize>
#include <optional>
#include <vector>

namespace vexo::ui {

// The picture catalogue: every picture number the console uses maps to a drawing recipe (its
// role, its state and its size for its DPI bracket), painted with QPainter. No art is stored:
// a picture is painted on first use and kept in a small cache, so repaints are cheap.
// User-interface thread only (QPixmap).

enum class PictureRole {
    MainBackground,   // index: 0 models 0 and 5, 1 model 3, 2 every other model
    ChannelButton,    // state: 1 selected; index: model group 0 six, 1 ten, 2 twelve
    CommandButton,    // state: 1 pressed (one size for all brackets)
    RoutingButton,    // state: 1 set (also the mix switch and the model options)
    MixSwitchLocked,  // the mix switch while the source is High Level
    PhaseButton,      // also the model selection's confirm button
    ConfirmPressed,   // the model selection's confirm button, pressed
    LinkButton,       // index: link group 0..11, -1 in no group
    BridgeButton,     // state: 0 off, 1 on, 2 disabled
    MuteButton,       // state: 1 muted
    MinimiseButton,   // state: 1 pressed
    CloseButton,      // state: 1 pressed
    OverlayButton,    // index: channel 0..11 whose curve is shown, -1 off
    BandBypass,       // state: 1 on (the band's gain is 0 dB)
    LinkStatus,       // state: 1 connected
    Logo,
    BandSliderTrack,
    BandSliderThumb,  // three frames stacked: normal, released, pressed
    FaderTrack,
    ComboButton,            // the combo box's drop-down button (one size)
    DialogBackground,       // the small dialogs (delay calculator, channel naming; one size)
    ModelDialogBackground,  // model selection (one size)
    DialogCloseButton,      // state: 1 pressed
    DialogLogo,             // the model selection's logo
};

struct PictureInfo {
    int id = 0;
    PictureRole role = PictureRole::CommandButton;
    int bracket = 0;  // 1..5; 0 for a picture with one size for every bracket
    int state = 0;
    int index = 0;
    QSize size;
};

// The recipe of picture `id`, or nothing for a number the catalogue does not know.
std::optional<PictureInfo> pictureInfo(int id);

// Every picture number of the catalogue, in increasing order.
const std::vector<int>& pictureIds();

// The picture `id` at its own size; a null pixmap for an unknown number.
QPixmap picture(int id);

// The size of picture `id` (what picture(id).size() would give), without painting it; an
// empty size for an unknown number.
QSize pictureSize(int id);

// The picture `id` painted directly at `size`: what stretching it over a rectangle of that
// size shows, drawn crisply. A background painted at the window size of another bracket uses
// that bracket's panels. A null pixmap for an unknown number or an empty size.
QPixmap pictureAt(int id, QSize size);

}  // namespace vexo::ui
