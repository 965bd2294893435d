#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "controls/mainlayout.h"
#include "controls/skin.h"
#include "dialogs/dialoglogo.h"
#include "dialogs/loadpercent.h"
#include "mainwindow/controlregistry.h"
#include "mainwindow/panelcontext.h"
#include "mainwindow/windowhost.h"
#include "model/parametermodel.h"

namespace vexo {
class ConsoleCore;
}

namespace vexo::ui {

class CDialogLogo;
class CLoadPercent;
class CSpectrum;
class CrossoverPanel;
class EqPanel;
class OutputPanel;
class Prompts;
class RoutingPanel;
class StatusPanel;

// The console's main window: a frameless skinned face, laid out for the processor model and
// the screen's DPI, composed of panels (EQ bands, crossover, output strips and master, routing,
// status) that own their controls. It owns the timers that drive the core, handles the core's
// messages, and is closed only through its close path (the close button, the window manager's
// close, or a request of the core or a dialog); Enter and Escape do nothing.
class CVexo_ConsoleDlg : public QWidget, public ConsoleWindow {
    Q_OBJECT

  public:
    struct Options {
        // Starts the Wi-Fi and then the USB link (start-up step 6).
        std::function<void()> startLinks;
        // Confirms the model-selection dialog by itself after this long (0 = never): for
        // screenshots taken without a processor.
        int autoConfirmModelMs = 0;
    };

    CVexo_ConsoleDlg(ParameterModel& model, ConsoleCore& core, Prompts& prompts, Skin skin,
                     Options options);
    ~CVexo_ConsoleDlg() override;

    // The start-up sequence after construction: reset, links, timers, model selection and
    // layout. Returns false when the user cancelled the model selection (the program ends).
    bool initialise();

    // The control with design number `id`, or nullptr.
    QWidget* control(int id) const { return controls_.find(id); }
    const ControlRegistry& controls() const { return controls_; }
    const Skin& skin() const { return skin_; }
    const MainLayout& layout() const { return *layout_; }
    bool syncTimerRunning() const { return syncTimer_.isActive(); }
    bool modelChosenByUser() const { return modelChosenByUser_; }
    CDialogLogo* modelDialog() const { return modelDialog_; }
    CLoadPercent* progressWindow() const { return progressWindow_; }

    // Picks the background, sizes the window and places every control for the model and the
    // DPI, draws the strip frames and hides what the model lacks.
    void ApplyLayout();
    // Repaints every control from the model (after a reset or a read-back).
    void refreshAll();

    // ConsoleWindow: what the core asks of the window (user-interface thread).
    void handleConsoleMessage(ConsoleMessage message, int wParam, int lParam) override;
    void showConsoleMessage(MessageKind kind) override;
    void startConsoleTimer(TimerId id) override;
    void stopConsoleTimer(TimerId id) override;
    void openProgressWindow() override;
    std::string chooseFirmwareFile() override;

  signals:
    // Timer 10 started: the read-back has finished and synchronisation runs.
    void synchronisationStarted();
    // The window went through its close path: the application ends.
    void closed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildPanels();
    void connectPanels();
    void placeControls();
    void applyModelLayout();
    void applyChanges(const ModelChanges& changes);
    // Runs the model-selection dialog; false when the user cancelled it.
    bool runModelSelection();
    void onStatusTick();
    void onCommand(int controlId);

    ParameterModel& model_;
    ConsoleCore& core_;
    Prompts& prompts_;
    Skin skin_;
    Options options_;
    ControlRegistry controls_;
    PanelContext context_;

    EqPanel* eq_ = nullptr;
    CrossoverPanel* crossover_ = nullptr;
    OutputPanel* output_ = nullptr;
    RoutingPanel* routing_ = nullptr;
    StatusPanel* status_ = nullptr;
    CSpectrum* graph_ = nullptr;

    std::optional<MainLayout> layout_;
    int lastLaidOutModel_ = 255;
    bool lastAux34Absent_ = false;
    QPixmap background_;
    bool modelChosenByUser_ = false;

    QTimer pollTimer_;
    QTimer graphTimer_;
    QTimer syncTimer_;
    QTimer statusTimer_;
    QTimer watchdogTimer_;
    QPointer<CLoadPercent> progressWindow_;
    QPointer<CDialogLogo> modelDialog_;
};

}  // namespace vexo::ui
