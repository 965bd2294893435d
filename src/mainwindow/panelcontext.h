#pragma once

#include <functional>

#include "controls/skin.h"
#include "mainwindow/controlregistry.h"
#include "model/parametermodel.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace vexo {
class ConsoleCore;
}

namespace vexo::ui {

class Prompts;

// What every panel of the main window is built with: the window its controls are children
// of, the model it edits, the registry its controls join, the skin it draws for, and the
// prompts its questions go through.
struct PanelContext {
    QWidget* window;
    ParameterModel& model;
    ControlRegistry& controls;
    const Skin& skin;
    Prompts& prompts;
    // The name the processor keeps for a channel (empty when it has none).
    std::function<QString(int channel)> channelName;
};

// A static text of the skinned window: transparent, in the dim or bright skin colour.
QLabel* makeStaticText(const PanelContext& ctx, int id, const QString& text,
                       Qt::Alignment alignment = Qt::AlignCenter);
// Sets a static text's colour (the control-colour rule's bright or dim).
void setTextColour(QWidget* label, QRgb colour);
// The edit-box colours of the skin: edit text on the edit brush, and a disabled box on the
// window brush in the dim colour.
void styleEditBox(QLineEdit* edit);

}  // namespace vexo::ui
