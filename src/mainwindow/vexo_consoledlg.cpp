/*
 * Runs the main console window over a ParameterModel and a ConsoleCore it holds by reference, with
 * five timers that drive the core and panels built from one shared PanelContext. Construction
 * wires the timers and builds and connects the panels. initialise then resets the model, starts
 * the links and the poll, graph and status timers, runs the model dialog and lays the window out.
 * Model changes come back as ModelChanges through applyChanges, which refreshes only the panels
 * they touch. Core events arrive through handleConsoleMessage, and every close ends in closeEvent.
 */
#include "mainwindow/vexo_consoledlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/controlids.h"
#include "controls/facedrag.h"
#include "controls/pictures.h"
#include "controls/prompts.h"
#include "dialogs/dialoglogo.h"
#include "dialogs/loadpercent.h"
#include "graph/spectrum.h"
#include "mainwindow/crossoverpanel.h"
#include "mainwindow/eqpanel.h"
#include "mainwindow/outputpanel.h"
#include "mainwindow/routingpanel.h"
#include "mainwindow/statuspanel.h"
#include "protocol/consolecore.h"
#include "resources/str.h"
#include "resources/stringtable.h"

namespace vexo::ui {

namespace {

// Channels the window shows for a processor model; the rest are hidden with their controls.
int channelsShown(int deviceModel) {
    // Example: model 0 shows 6 channels, models 3 and 5 show 10, and any other code, unknown ones
    // included, shows 12.
    switch (deviceModel) {
        case 0:
            return 6;
        case 3:
        case 5:
            return 10;
        default:
            return 12;
    }
}

// Bit of the processor's configuration byte that sets model_.aux34Absent in ApplyLayout.
constexpr uint8_t kNoAux34Bit = 0x40;

}  // namespace

// context_ refers to this window's controls_ and skin_, so every panel registers its controls here
// and reads the window's skin copy; the channel-name function asks the core at each call.
CVexo_ConsoleDlg::CVexo_ConsoleDlg(ParameterModel& model, ConsoleCore& core, Prompts& prompts,
                                   Skin skin, Options options)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      model_(model),
      core_(core),
      prompts_(prompts),
      skin_(skin),
      options_(std::move(options)),
      context_{this,
               model,
               controls_,
               skin_,
               prompts,
               [this](int channel) { return QString::fromStdString(core_.channelName(channel)); }} {
    setWindowTitle(str(kAppTitle));
    FaceDrag::attach(this);  // no caption bar: the window is moved by its face
    setAttribute(Qt::WA_OpaquePaintEvent);
    // All five timers are precise; none runs until initialise or startConsoleTimer starts it.
    for (QTimer* timer : {&pollTimer_, &graphTimer_, &syncTimer_, &statusTimer_, &watchdogTimer_}) {
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&pollTimer_, &QTimer::timeout, this, [this] { core_.pollTick(); });
    connect(&syncTimer_, &QTimer::timeout, this, [this] { core_.syncTick(); });
    connect(&statusTimer_, &QTimer::timeout, this, &CVexo_ConsoleDlg::onStatusTick);
    connect(&watchdogTimer_, &QTimer::timeout, this, [this] { core_.readbackWatchdogTick(); });
    // graph_ is set only in buildPanels; the graph timer is started later, in initialise.
    connect(&graphTimer_, &QTimer::timeout, this, [this] { graph_->refreshFromModel(); });

    buildPanels();
    connectPanels();
}

CVexo_ConsoleDlg::~CVexo_ConsoleDlg() = default;

void CVexo_ConsoleDlg::buildPanels() {
    // The graph comes first because the connections and the graph timer use it; each panel then
    // registers its own controls through context_.
    graph_ = controls_.add(ids::kGraph, new CSpectrum(model_, skin_, this));
    eq_ = new EqPanel(context_);
    crossover_ = new CrossoverPanel(context_);
    output_ = new OutputPanel(context_);
    routing_ = new RoutingPanel(context_, [this] { core_.sendInputSource(); });
    status_ = new StatusPanel(context_);
}

void CVexo_ConsoleDlg::connectPanels() {
    connect(eq_, &EqPanel::refreshed, crossover_, &CrossoverPanel::refresh);
    connect(eq_, &EqPanel::channelSelected, this, [this] {
        graph_->showChannel();
        update();  // the strip frames
    });
    connect(eq_, &EqPanel::bandSelected, graph_, &CSpectrum::selectBand);
    connect(eq_, &EqPanel::peqModeChanged, graph_, &CSpectrum::setPeqMode);
    // A confirmed full reset goes through applyChanges with whatever resetToDefaults reports as
    // changed.
    connect(eq_, &EqPanel::resetAllConfirmed, this,
            [this] { applyChanges(resetToDefaults(model_)); });
    connect(crossover_, &CrossoverPanel::filterEdited, graph_, [this](int filter) {
        graph_->selectFilter(filter);
        graph_->refreshFromModel();  // the new filter is drawn at once, not at the next tick
    });
    connect(output_, &OutputPanel::overlayToggled, this, [this](int channel) {
        graph_->toggleOverlay(channel);
        // The output buttons are redrawn from the graph's own overlay mask, so both show the same
        // overlays.
        output_->setOverlayMask(graph_->overlayMask());
    });
    connect(status_, &StatusPanel::minimiseRequested, this, &QWidget::showMinimized);
    connect(status_, &StatusPanel::closeRequested, this, &QWidget::close);
    connect(status_, &StatusPanel::commandRequested, this, &CVexo_ConsoleDlg::onCommand);
}

bool CVexo_ConsoleDlg::initialise() {
    // Start-up with the model at its defaults, before any link is opened.
    applyChanges(resetToDefaults(model_));
    // startLinks is optional; the status bar then shows the link state the core reports.
    if (options_.startLinks) options_.startLinks();
    status_->showConnected(core_.link().anyConnected());
    pollTimer_.start(timerPeriod(TimerId::Poll));
    graphTimer_.start(timerPeriod(TimerId::Graph));
    statusTimer_.start(timerPeriod(TimerId::Status));
    // A rejected model dialog makes initialise return false with no layout applied.
    if (!runModelSelection()) return false;
    ApplyLayout();
    setFocus();
    return true;
}

bool CVexo_ConsoleDlg::runModelSelection() {
    CDialogLogo dialog(
        model_, skin_, [this] { return core_.protocol().deviceInfoReceived.load(); }, this);
    // modelDialog_ points at this stack dialog only while exec runs, so closeEvent can reject it
    // and a UsbLost message sees one is already open.
    modelDialog_ = &dialog;
    if (options_.autoConfirmModelMs > 0) {
        // With autoConfirmModelMs set, the dialog confirms itself after that many milliseconds;
        // tying the single shot to the dialog drops it if the dialog is gone first.
        QTimer::singleShot(options_.autoConfirmModelMs, &dialog, &CDialogLogo::confirm);
    }
    const int result = dialog.exec();
    modelDialog_ = nullptr;
    if (result != QDialog::Accepted) return false;
    // Only a confirmation by the user marks the model as chosen, so the next DeviceInfoFirst
    // message lays the window out again.
    if (dialog.confirmedByUser()) modelChosenByUser_ = true;
    return true;
}

void CVexo_ConsoleDlg::ApplyLayout() {
    const int deviceModel = model_.deviceModel;
    const bool aux34Absent = (core_.protocol().configurationByte.load() & kNoAux34Bit) != 0;
    model_.aux34Absent = aux34Absent;

    // The layout is built for the model, dpi and aux34Absent together; window size and background
    // come from it.
    layout_.emplace(LayoutKey{deviceModel, skin_.dpiX, aux34Absent});
    const QSize size = layout_->windowSize();
    background_ = pictureAt(layout_->backgroundPicture(), size);
    setFixedSize(size);

    const bool modelChanged = deviceModel != lastLaidOutModel_;
    routing_->relabelForModel(modelChanged);
    // An extra repaint when the model changes after an earlier layout (255 counts as none yet) or
    // when aux34Absent flips.
    if ((modelChanged && lastLaidOutModel_ != 255) || aux34Absent != lastAux34Absent_) update();
    lastLaidOutModel_ = deviceModel;
    lastAux34Absent_ = aux34Absent;

    // placeControls shows every non-hidden placement; applyModelLayout then hides the channels
    // this model lacks, so this order matters.
    placeControls();
    update();  // the strip frames with the current channel highlighted
    applyModelLayout();
}

void CVexo_ConsoleDlg::placeControls() {
    for (const ControlPlacement& p : layout_->placements()) {
        QWidget* widget = controls_.find(p.id);
        if (!widget) continue;
        widget->setGeometry(p.rect);
        // Combo boxes keep their own font; other widgets take the skin font only for a positive
        // height.
        if (p.fontHeight > 0 && !widget->inherits("QComboBox")) {
            widget->setFont(skinFont(p.fontHeight));
        }
        widget->setVisible(!p.hidden);
    }
}

void CVexo_ConsoleDlg::applyModelLayout() {
    const int shown = channelsShown(model_.deviceModel);
    for (const ControlPlacement& p : layout_->placements()) {
        // Only per-channel placements are touched, and those the layout hides stay hidden.
        if (p.channel < 0 || p.hidden) continue;
        if (QWidget* widget = controls_.find(p.id)) widget->setVisible(p.channel < shown);
    }
    routing_->applyModelLayout(shown);
    graph_->limitOverlays(shown);
    output_->setOverlayMask(graph_->overlayMask());
    // A selected channel past the shown ones moves to channel 0, for example channel 8 on a
    // six-channel model.
    if (model_.currentChannel >= shown) eq_->selectChannel(0);
}

void CVexo_ConsoleDlg::refreshAll() { applyChanges(ModelChanges::all()); }

void CVexo_ConsoleDlg::applyChanges(const ModelChanges& changes) {
    if (!changes.any()) return;
    // Bit of the selected channel in the per-channel change masks; for channel 3 it is 0x0008.
    const uint16_t current = uint16_t(1u << model_.currentChannel);
    if (changes.everything || ((changes.bands | changes.crossover) & current)) eq_->refresh();
    if (changes.everything) {
        eq_->applyPeqMode();
        eq_->repaintChannelButtons();
        output_->refresh();
        routing_->repaintAll();
        routing_->showSource(model_.inputSource);
        graph_->showChannel();
        update();
        // A full refresh covers all the per-channel work below, so it stops here.
        return;
    }
    // Bit c of each mask marks a changed channel; only those strips, delays and routing rows are
    // redrawn.
    for (int c = 0; c < kChannels; ++c) {
        if (changes.output & (1u << c)) output_->refreshStrip(c);
        if (changes.delay & (1u << c)) output_->refreshDelay(c);
        if (changes.routing & (1u << c)) routing_->repaintChannel(c);
    }
    if (changes.phase) output_->repaintButtons();
    if (changes.master) output_->refreshMaster();
    // The routing buttons and mix switch are drawn from the model, so a mix change repaints the
    // whole routing panel.
    if (changes.highLevelMix) routing_->repaintAll();
}

void CVexo_ConsoleDlg::handleConsoleMessage(ConsoleMessage message, int wParam, int) {
    switch (message) {
        case ConsoleMessage::EqUserRead:
            applyChanges(core_.completeEqUserReadback(wParam));
            break;
        case ConsoleMessage::EqUser2Read:
            applyChanges(core_.completeEqUser2Readback(wParam));
            break;
        case ConsoleMessage::ChannelName:
            eq_->repaintChannelButton(wParam);
            break;
        case ConsoleMessage::DeviceInfoFirst:
            status_->showDeviceVersion(QString::fromStdString(core_.handleDeviceInfoFirst()));
            // The flag is cleared first, so one user confirmation gives exactly one re-layout.
            if (modelChosenByUser_) {
                modelChosenByUser_ = false;
                ApplyLayout();
            }
            break;
        case ConsoleMessage::UsbLost:
            if (modelDialog_) break;  // already asking
            // A rejected selection ends the console; a confirmed one lays it out for the chosen
            // model.
            if (runModelSelection()) {
                ApplyLayout();
            } else {
                close();
            }
            break;
        case ConsoleMessage::UpgradeReady:
            core_.beginUpgrade();
            break;
        case ConsoleMessage::UsbRemoved:
            core_.handleUsbRemoved(uint32_t(wParam));
            break;
        case ConsoleMessage::ForeignDevice:
            showConsoleMessage(MessageKind::ForeignDevice);
            close();
            break;
        case ConsoleMessage::Close:
            close();
            break;
    }
}

// Maps each message kind to its string-table entry and shows it through prompts_.
void CVexo_ConsoleDlg::showConsoleMessage(MessageKind kind) {
    switch (kind) {
        case MessageKind::ImportFailed:
            prompts_.messageString(143);
            break;
        case MessageKind::SaveSucceeded:
            prompts_.messageString(136);
            break;
        case MessageKind::UsbCommandTooLong:
            prompts_.messageString(text::kUsbCommandTooLong);
            break;
        case MessageKind::TcpCommandTooLong:
            prompts_.messageString(text::kTcpCommandTooLong);
            break;
        case MessageKind::ForeignDevice:
            prompts_.messageString(text::kUsbForeignProduct);
            break;
        case MessageKind::UpgradeFileMissing:
            prompts_.messageString(156);
            break;
        case MessageKind::UpgradeFileWrongName:
            prompts_.messageString(154);
            break;
        case MessageKind::UpgradeFileChecksum:
            prompts_.messageString(155);
            break;
    }
}

void CVexo_ConsoleDlg::startConsoleTimer(TimerId id) {
    switch (id) {
        case TimerId::Sync:
            syncTimer_.start(timerPeriod(id));
            // Of all the timers, only the sync timer's start is announced, through
            // synchronisationStarted.
            emit synchronisationStarted();
            break;
        case TimerId::Watchdog:
            watchdogTimer_.start(timerPeriod(id));
            break;
        case TimerId::Poll:
            pollTimer_.start(timerPeriod(id));
            break;
        case TimerId::Graph:
            graphTimer_.start(timerPeriod(id));
            break;
        case TimerId::Status:
            statusTimer_.start(timerPeriod(id));
            break;
    }
}

void CVexo_ConsoleDlg::stopConsoleTimer(TimerId id) {
    switch (id) {
        case TimerId::Sync:
            syncTimer_.stop();
            break;
        case TimerId::Watchdog:
            watchdogTimer_.stop();
            break;
        case TimerId::Poll:
            pollTimer_.stop();
            break;
        case TimerId::Graph:
            graphTimer_.stop();
            break;
        case TimerId::Status:
            statusTimer_.stop();
            break;
    }
}

void CVexo_ConsoleDlg::openProgressWindow() {
    // At most one progress window at a time; a second request while one is open does nothing.
    if (progressWindow_) return;
    // Window-modal and without a nested event loop: the caller's timers go on as before.
    progressWindow_ = new CLoadPercent([this] { return core_.link().transferProgress(); }, this);
    // The window deletes itself once closed; closeEvent ends it with done if it is still open.
    progressWindow_->setAttribute(Qt::WA_DeleteOnClose);
    progressWindow_->open();
}

std::string CVexo_ConsoleDlg::chooseFirmwareFile() {
    FileRequest request;
    request.filter = QStringLiteral("(*.img)|*.img|(*.*)|*.*||");
    request.defaultExtension = QStringLiteral("img");
    const std::optional<QString> path = prompts_.openFile(request);
    // An empty string stands for a cancelled choice.
    return path ? path->toStdString() : std::string();
}

void CVexo_ConsoleDlg::onStatusTick() {
    const StatusUpdate update = core_.statusTick();
    status_->render(update);
    // A source change from the processor also updates the routing labels, colours and list.
    if (update.inputSource) routing_->showSource(*update.inputSource);
}

void CVexo_ConsoleDlg::onCommand(int) {
    // The dialogs behind the command buttons (input volume, scenes, setup) arrive with their
    // own work; until then a press changes nothing.
}

void CVexo_ConsoleDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background from ApplyLayout, made for the window size, is drawn first and the strip
    // frames over it.
    painter.drawPixmap(0, 0, background_);
    paintStripFrames(painter,
                     DrawStripFrames(model_.deviceModel, skin_.dpiX, model_.currentChannel));
}

void CVexo_ConsoleDlg::closeEvent(QCloseEvent* event) {
    // The close path: the close button, the window manager's close and every request of the
    // core or a dialog end here. Windows that refuse to close on their own go with it.
    for (QTimer* timer : {&pollTimer_, &graphTimer_, &syncTimer_, &statusTimer_, &watchdogTimer_}) {
        // Timers stop first so no tick reaches the core while the window closes.
        timer->stop();
    }
    if (progressWindow_) progressWindow_->done(QDialog::Accepted);
    // Rejecting a running model dialog makes runModelSelection return false.
    if (modelDialog_) modelDialog_->done(QDialog::Rejected);
    event->accept();
    emit closed();
}

void CVexo_ConsoleDlg::keyPressEvent(QKeyEvent* event) {
    // Neither Enter nor Escape closes the console.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace vexo::ui
