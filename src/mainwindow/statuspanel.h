#pragma once

#include <QObject>

#include "mainwindow/panelcontext.h"
#include "protocol/statusupdate.h"

class QLabel;

namespace vexo::ui {

class SkinButton;

// The window's top bar: the logo, the link picture and text, the processor's version, the
// upgrade text, the hidden status texts; the command buttons and the window buttons.
class StatusPanel : public QObject {
    Q_OBJECT

  public:
    explicit StatusPanel(const PanelContext& ctx);

    // Renders what a status tick found changed.
    void render(const StatusUpdate& update);
    void showConnected(bool connected);
    void showDeviceVersion(const QString& version);
    // Pictures of the bracket (logo, link picture).
    void applySkin();

  signals:
    void minimiseRequested();
    void closeRequested();
    // A command button (InputVol 1409, File 1410, Setup 1466, and the hidden ones) was pressed.
    void commandRequested(int controlId);

  private:
    SkinButton* makeCommand(int id);

    PanelContext ctx_;
    bool connected_ = false;
    QLabel* logo_;
    QLabel* linkPicture_;
    QLabel* linkText_;
    QLabel* deviceVersion_;
    QLabel* upgradeText_;
    QLabel* saveMode_;
    QLabel* currentMode_;
    QLabel* sourceText_;
};

}  // namespace vexo::ui
