#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <vector>

class QPainter;

namespace vexo::ui {

// Main window layout by processor model and screen DPI: the background picture and window
// size, the channel strips and every control's rectangle. Pure functions of
// (deviceModel, screenDpiX, aux34Absent); the window creates the controls and moves them here.

// Model groups of the strip geometry: six (model 0), ten (3 and 5), twelve (every other).
enum class ModelGroup { Six, Ten, Twelve };
ModelGroup modelGroup(int deviceModel);
int stripCount(ModelGroup group);

// Strip i spans x0 + i * pitch .. x0 + i * pitch + width - 1; its frame runs from frameTop to
// frameBottom.
struct StripGeometry {
    int x0;
    int pitch;
    int width;
    int frameTop;
    int frameBottom;
};
// bracket 1..5 (another value counts as the nearest bracket), as for every function here.
StripGeometry stripGeometry(ModelGroup group, int bracket);

// The background picture of a model in a bracket. Model 3 has no picture of bracket 5's size:
// it gets its bracket-1 picture (555) painted at bracket 5's size (see windowSize).
int backgroundPicture(int deviceModel, int bracket);
// The window size: the background picture's size (model 3 in bracket 5: 2347 x 1396, the size
// of the other ten-channel backgrounds there).
QSize windowSize(int deviceModel, int bracket);

// The row of each routing bit (0..15) in a channel's column, or -1 when the bit is not placed:
// models 0 and 5 stack Hi.1-Hi.4, AUX1-2, AUX3-4, Opt-L/R, BT-L/R (AUX3-4 left out, without a
// gap, when aux34Absent); every other model stacks all sixteen.
std::array<int, 16> routingRows(int deviceModel, bool aux34Absent);

// The frames around the channel strips: one per strip of the model group, the current
// channel's highlighted. rect spans the frame's outer pixels (left..right, top..bottom).
struct StripFrame {
    QRect rect;
    bool highlighted;
};
std::vector<StripFrame> DrawStripFrames(int deviceModel, int dpiX, int currentChannel);
// Draws frames as one-pixel lines, (67,67,67), then (120,120,120) for the highlighted one.
void paintStripFrames(QPainter& painter, const std::vector<StripFrame>& frames);

enum class ControlKind { Button, Label, Field, Slider, ComboBox, Picture, Graph };

// One control of the main window where the layout puts it.
struct ControlPlacement {
    int id = 0;
    QRect rect;
    ControlKind kind = ControlKind::Label;
    bool hidden = false;  // the window keeps it hidden (the program never shows it)
    bool free = false;    // placed freely, not by the strip tables
    int channel = -1;     // 0..11 for a control of a channel (hidden beyond the model)
    int textId = 0;       // the text it shows (string table), 0 = none or a variable text
    int fontHeight = 0;   // pixel height of that text's skin font
};

// The areas of the window's face that its background picture frames.
enum class FacePanel { TopBar, Graph, Crossover, BandGrid, Master, Strips };

struct LayoutKey {
    int deviceModel = 5;
    int dpiX = 96;
    bool aux34Absent = false;
};

class MainLayout {
  public:
    explicit MainLayout(LayoutKey key);

    const LayoutKey& key() const { return key_; }
    int bracket() const { return bracket_; }
    ModelGroup group() const { return group_; }
    int backgroundPicture() const;
    QSize windowSize() const;
    StripGeometry strips() const;

    // The rectangle of control `id`, or a null rectangle when the layout does not place it
    // (a routing bit the model does not place keeps its previous position).
    QRect controlRect(int id) const;
    const ControlPlacement* placement(int id) const;
    const std::vector<ControlPlacement>& placements() const { return placements_; }

    QRect panel(FacePanel panel) const;

    // Font heights of the texts the layout places (static captions; band and master fields;
    // the combo boxes' item font and face height).
    int captionFontHeight() const;
    int fieldFontHeight() const;
    int stripFieldFontHeight() const;
    int comboFontHeight() const;
    int comboHeight() const;

  private:
    void placeStrips();
    void placeRouting();
    void placeOverlays();
    void placeTopBar();
    void placeCrossover();
    void placeBandGrid();
    void placeMaster();
    void add(ControlPlacement p);

    LayoutKey key_;
    int bracket_;
    ModelGroup group_;
    std::vector<ControlPlacement> placements_;
};

// Sizes that the layout and the picture catalogue share, by bracket (1..5; another value counts
// as the nearest bracket): the pictures are drawn at these sizes so that they fit the places
// the layout gives them.
namespace face {
QSize faderSize(int bracket);       // output and master faders (pictures 197/216/217/674/218)
QSize bandSliderSize(int bracket);  // band slider track (168/207/208/602/209)
QSize bandThumbFrame(int bracket);  // one frame of the band thumb strip (282/352/353/603/354)
int bandPitch(int bracket);         // column pitch of the band grid
QSize bandBypassSize(int bracket);  // band bypass buttons
QSize overlaySize(int bracket);     // overlay buttons
QSize smallRowSize(int bracket);    // mute, phase, link and bridge buttons (the strip rows' widths)
QSize routingButtonSize(int bracket);
QSize windowButtonSize(int bracket);  // minimise and close
QSize logoSize(int bracket);
QSize linkPictureSize(int bracket);
QSize commandButtonSize(int bracket);
QSize channelButtonSize(ModelGroup group, int bracket);
QSize windowSizeOf(ModelGroup backgroundGroup, int bracket);  // Six/Ten share sizes
}  // namespace face

}  // namespace vexo::ui
